/*
 * Hands out equal-sized memory nodes for a map, taking a freed node first and otherwise cutting
 * the next one from the current block. Blocks are kept until the pool is destroyed and are reused
 * from the first once the live count falls to zero.
 */
#include "konta/PulaKsg.h"

#include <algorithm>

namespace konta {

namespace {

constexpr std::size_t kPierwszyBlok = 8;
constexpr std::size_t kNajwiekszyBlok = 8192;

std::size_t zaokraglij(std::size_t n) {
    const std::size_t a = alignof(std::max_align_t);
    // Rounds up to a multiple of the strictest alignment: with 16, a 40-byte node takes 48.
    return (n + a - 1) / a * a;
}

}  // namespace

void* TPulaKsg::daj(std::size_t rozmiar) {
    if (rozmiar_ == 0) rozmiar_ = rozmiar;
    if (rozmiar != rozmiar_) return ::operator new(rozmiar);
    if (wolne_) {
        Wolny* w = wolne_;
        wolne_ = w->nastepny;
        ++zywe_;
        return w;
    }
    // After a reset the later blocks already exist, so a full block leads to the next one before a
    // new one is allocated.
    if (blok_ < bloki_.size() && pozycja_ == pojemnosci_[blok_]) {
        ++blok_;
        pozycja_ = 0;
    }
    if (blok_ == bloki_.size()) {
        // Capacities run 8, 16, 32 and so on, doubling up to 8192 nodes.
        const std::size_t n =
            pojemnosci_.empty() ? kPierwszyBlok : std::min(pojemnosci_.back() * 2, kNajwiekszyBlok);
        bloki_.push_back(std::make_unique_for_overwrite<std::byte[]>(n * zaokraglij(rozmiar_)));
        pojemnosci_.push_back(n);
    }
    void* p = bloki_[blok_].get() + pozycja_ * zaokraglij(rozmiar_);
    ++pozycja_;
    ++zywe_;
    return p;
}

void TPulaKsg::oddaj(void* p, std::size_t rozmiar) noexcept {
    // The size alone decides where memory goes back to, so it must equal the one given to daj().
    if (rozmiar != rozmiar_) {
        ::operator delete(p);
        return;
    }
    if (--zywe_ == 0) {
        // Nothing left: the blocks are cut again from the first.
        wolne_ = nullptr;
        // The free list had to be dropped with this, or a node could be handed out twice: from the
        // list and by cutting.
        blok_ = 0;
        pozycja_ = 0;
        return;
    }
    // The link is stored inside the freed node itself, so its old contents are lost.
    Wolny* w = static_cast<Wolny*>(p);
    w->nastepny = wolne_;
    wolne_ = w;
}

}  // namespace konta
