#include "konta/PulaKsg.h"

#include <algorithm>
#include <cstdlib>

#include <sys/mman.h>

namespace konta {

namespace {

constexpr std::size_t kPierwszyBlok = 8;
constexpr std::size_t kNajwiekszyBlok = 8192;

constexpr std::size_t kDuzaStrona = std::size_t(2) << 20;

std::size_t zaokraglij(std::size_t n, std::size_t a = alignof(std::max_align_t)) { return (n + a - 1) / a * a; }

}  // namespace

void TPulaKsg::Zwolnij::operator()(std::byte* p) const noexcept { std::free(p); }

void* TPulaKsg::daj(std::size_t rozmiar) {
    if (rozmiar_ == 0) rozmiar_ = rozmiar;
    if (rozmiar != rozmiar_) return ::operator new(rozmiar);
    if (wolne_) {
        Wolny* w = wolne_;
        wolne_ = w->nastepny;
        ++zywe_;
        return w;
    }
    if (blok_ < bloki_.size() && pozycja_ == pojemnosci_[blok_]) {
        ++blok_;
        pozycja_ = 0;
    }
    if (blok_ == bloki_.size()) {
        std::size_t n = pojemnosci_.empty() ? kPierwszyBlok : std::min(pojemnosci_.back() * 2, kNajwiekszyBlok);
        std::size_t bajty = n * zaokraglij(rozmiar_);
        void* b = nullptr;
        if (bajty >= kDuzaStrona / 2) {
            // Whole huge pages, every byte of them cut into nodes (without huge pages the
            // advice is only not taken).
            bajty = zaokraglij(bajty, kDuzaStrona);
            n = bajty / zaokraglij(rozmiar_);
            b = std::aligned_alloc(kDuzaStrona, bajty);
            if (b) madvise(b, bajty, MADV_HUGEPAGE);
        } else {
            b = std::malloc(bajty);
        }
        std::unique_ptr<std::byte, Zwolnij> blok(static_cast<std::byte*>(b));
        if (!blok) throw std::bad_alloc();
        pojemnosci_.reserve(pojemnosci_.size() + 1);
        bloki_.push_back(std::move(blok));
        pojemnosci_.push_back(n);
    }
    void* p = bloki_[blok_].get() + pozycja_ * zaokraglij(rozmiar_);
    ++pozycja_;
    ++zywe_;
    return p;
}

void TPulaKsg::oddaj(void* p, std::size_t rozmiar) noexcept {
    if (rozmiar != rozmiar_) {
        ::operator delete(p);
        return;
    }
    if (--zywe_ == 0) {
        // Nothing left: the blocks are cut again from the first.
        wolne_ = nullptr;
        blok_ = 0;
        pozycja_ = 0;
        return;
    }
    Wolny* w = static_cast<Wolny*>(p);
    w->nastepny = wolne_;
    wolne_ = w;
}

}  // namespace konta
