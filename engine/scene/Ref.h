#pragma once
// A checked handle to a scene object or component. It never dangles: once the target is
// freed, get() gives null. Copies made while a template is being copied are re-pointed at
// the copy when they referred inside the template, the way a designer's references inside
// a template point at the instance.
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace hv {

class RefBase;

// Active while a template is copied: collects every handle copied meanwhile.
class CopyContext {
public:
    static CopyContext*& Active();
    void Track(RefBase* ref) { refs_.push_back(ref); }
    // The copy of `from` is `to`, already held by a shared pointer (given again, the later
    // one counts). A handle re-pointed at it takes its weak reference from `to` itself, so
    // mapping an object costs no count of its own.
    void Map(const Object* from, Object* to) { map_.push_back({from, to}); }
    // Re-points the handles copied meanwhile and forgets them.
    void Fix();
    // Forgets the copies too, keeping the lists' room for the next copy.
    void Clear() {
        refs_.clear();
        map_.clear();
    }

private:
    struct Entry {
        const Object* from;
        Object* to;
    };
    std::vector<RefBase*> refs_;
    // In the order given, sorted once when the handles are fixed: a copy maps each of its
    // objects and components once and looks them up only at the end, so one list beats a
    // hash table's node per entry.
    std::vector<Entry> map_;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : ptr_(o.ptr_), raw_(o.raw_) {
        if (auto* c = CopyContext::Active()) c->Track(this);
    }
    RefBase& operator=(const RefBase& o) {
        ptr_ = o.ptr_;
        raw_ = o.raw_;
        return *this;
    }
    bool alive() const { return !ptr_.expired(); }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }

protected:
    friend class CopyContext;
    void Set(Object* target) {
        if (target) ptr_ = target->weak_from_this();
        raw_ = ptr_.expired() ? nullptr : target;
    }
    // The scene is single-threaded and frees objects only at the end of a frame, so while
    // the weak reference has not expired the plain pointer beside it is valid. Reading the
    // pointer that way, instead of locking the weak reference, keeps a check to one load:
    // tweens check their target every frame.
    Object* live() const { return ptr_.expired() ? nullptr : raw_; }
    std::weak_ptr<Object> ptr_;
    Object* raw_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(live()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
};

}  // namespace hv
