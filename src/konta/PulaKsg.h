#pragma once
// Memory for the entries of posting groups: nodes cut in turn from growing blocks, a freed
// node kept for the next one, and all blocks used again from the first once no node is left
// (a group emptied and filled again lays its entries out one after another).
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace konta {

class TPulaKsg {
public:
    TPulaKsg() = default;
    TPulaKsg(const TPulaKsg&) = delete;
    TPulaKsg& operator=(const TPulaKsg&) = delete;

    // A node of `rozmiar` bytes; the pool serves the size it was first asked for, any other
    // size comes from the free store.
    void* daj(std::size_t rozmiar);
    void oddaj(void* p, std::size_t rozmiar) noexcept;

    std::size_t zywe() const { return zywe_; }

private:
    struct Wolny {
        Wolny* nastepny;
    };
    std::size_t rozmiar_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> bloki_;
    std::vector<std::size_t> pojemnosci_;  // nodes of each block
    std::size_t blok_ = 0;                 // block being cut
    std::size_t pozycja_ = 0;              // nodes cut from it
    Wolny* wolne_ = nullptr;
    std::size_t zywe_ = 0;
};

// The allocator of a group's map: copies share one pool; a copied group gets a pool of its
// own, a moved one takes the pool with its entries.
template <class T>
class TAlokatorKsg {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    // The pool is made at the first node (an empty group has none).
    TAlokatorKsg() noexcept = default;
    // No move of its own: a map moved from keeps a usable pool.
    TAlokatorKsg(const TAlokatorKsg& o) noexcept : pula_(o.pula_) {}
    template <class U>
    TAlokatorKsg(const TAlokatorKsg<U>& o) noexcept : pula_(o.pula()) {}
    TAlokatorKsg& operator=(const TAlokatorKsg& o) noexcept {
        pula_ = o.pula_;
        return *this;
    }

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n == 1) {
            if (!pula_) pula_ = std::make_shared<TPulaKsg>();
            return static_cast<T*>(pula_->daj(sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1)
            pula_->oddaj(p, sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }

    TAlokatorKsg select_on_container_copy_construction() const { return TAlokatorKsg(); }

    const std::shared_ptr<TPulaKsg>& pula() const { return pula_; }

    template <class U>
    bool operator==(const TAlokatorKsg<U>& o) const noexcept {
        return pula_ == o.pula();
    }

private:
    std::shared_ptr<TPulaKsg> pula_;
};

}  // namespace konta
