#pragma once
// A value shared by several owners without copying: copies of a handle share the object and
// one use count; the last handle to go destroys the object. Used on one thread only.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "manager/config/VKException.h"

namespace mng {

template <class Type>
class RefHandle {
public:
    // Creates a new object from the arguments of one of Type's constructors.
    template <class... Args>
        requires(!(sizeof...(Args) == 1 &&
                   (std::is_same_v<std::remove_cvref_t<Args>, RefHandle> || ...)))
    explicit RefHandle(Args&&... args)
        : object_(new Type(std::forward<Args>(args)...)), count_(new int(1))
    {
    }
    // A handle without object (dereferencing it raises).
    explicit RefHandle(std::nullptr_t) : object_(nullptr), count_(new int(1)) {}
    RefHandle(const RefHandle& other) : object_(other.object_), count_(other.count_)
    {
        ++*count_;
    }
    RefHandle& operator=(const RefHandle& other)
    {
        if (this == &other)
            return *this;
        ++*other.count_;  // first, so sharing handles never destroy their object
        Type* oldObject = object_;
        int* oldCount = count_;
        object_ = other.object_;
        count_ = other.count_;
        release(oldObject, oldCount);
        return *this;
    }
    ~RefHandle() { release(object_, count_); }

    Type* operator->() const { return &checked(); }
    Type& operator*() const { return checked(); }
    Type* get() const { return object_; }
    int useCount() const { return *count_; }

private:
    Type& checked() const
    {
        if (!object_)
            throw VKException("RefHandle<>: brak obiektu", "p:\\_include\\manager\\reference_handle",
                              "operator RefHandle<Type>::->", 82);
        return *object_;
    }
    static void release(Type* object, int* count)
    {
        if (--*count == 0) {
            delete count;
            delete object;
        }
    }

    Type* object_;
    int* count_;
};

}  // namespace mng
