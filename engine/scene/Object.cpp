/*
 * Gives each object, copies included, a fresh id from one atomic counter.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<std::uint64_t> gNextId{1};
}

Object::Object() : id_(gNextId++) {}
Object::Object(const Object&) : std::enable_shared_from_this<Object>(), id_(gNextId++) {}

}  // namespace hv
