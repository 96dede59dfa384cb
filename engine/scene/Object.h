#pragma once
// Base of everything a scene owns (game objects and components). Each object carries a
// process-unique id and a weak self-reference, from which checked handles (Ref) are made.
#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::uint64_t InstanceId() const { return id_; }
    // True between Destroy() and the end of the frame, when the object is really freed.
    bool IsDestroying() const { return destroying_; }

private:
    // Before the flags: the room after them then holds a derived class's own first small
    // fields (a component's flags), and every component is smaller by that much.
    std::uint64_t id_;

protected:
    friend class Scene;
    friend class GameObject;
    bool destroying_ = false;
    bool destroyRequested_ = false;  // Destroy was called on this itself, not only on a parent
    bool gone_ = false;              // its OnDestroy has run: nothing more happens to it
};

}  // namespace hv
