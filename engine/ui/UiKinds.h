#pragma once
// The component kinds a layout may name, each with the fields a layout may set on it:
// a kind name maps to a factory (adds the component to an object) and, per field, the
// value shape it takes and a binder that writes a checked value into the component.
// A registry is filled once by whoever builds scenes (the engine's own components, then
// the game's), is read-only afterwards, and is shared by the content check and the
// builder, so a layout that passes the check builds exactly what it says.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLayout.h"

namespace hv {

enum class UiFieldType {
    Bool,
    Int,
    Number,
    Text,
    Picture,   // a picture name (a text; the content check looks for the file)
    Vector2,   // [x, y]
    Vector3,   // [x, y] or [x, y, z]
    Color,     // [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA"
    Enum,      // a member name or its number
    Node,      // the path of another node of the same layout
    NodeList,  // a list of such paths
};

// Finds a node of the layout being built by its path; null when there is none.
using UiNodeResolver = std::function<GameObject*(const std::string& path)>;

struct UiField {
    std::string name;
    UiFieldType type = UiFieldType::Number;
    std::vector<std::string> enumNames;
    // Node fields that point at a component: the target node must carry a component of
    // this type (a GameObject field takes any node).
    std::type_index nodeType = typeid(GameObject);
    // Writes the value into the component; false, leaving the component as it was, when
    // the value does not have this field's shape (a node field also leaves it when the
    // path names no node). For every field but a node field, false exactly when Check
    // finds fault, so a builder can bind first and ask Check only for the message.
    std::function<bool(Component&, const UiValue&, const UiNodeResolver&)> bind;
    // Where the next field of the same kind whose name falls in the same bucket of the
    // kind's look-up table stands, plus one (0: none); kept by UiKind::AddField.
    std::uint16_t nextInBucket = 0;

    // Empty when `value` has this field's shape, else what is wrong with it.
    std::string Check(const UiValue& value) const;
};

struct UiKind {
    std::string name;
    std::type_index type = typeid(Component);
    std::function<Component*(GameObject&)> add;
    std::vector<UiField> fields;

    // Appends a field and files it in the look-up table.
    void AddField(UiField field);
    // The field of that name (the first declared, were two alike), or null. A layout looks
    // up a field for every value it sets, a few thousand at a start, so names are found
    // through a small table by their length and letters rather than by a walk through the
    // kind's list. Fields put in the list by hand are found by the walk.
    const UiField* Field(std::string_view fieldName) const;

private:
    static constexpr std::size_t kBuckets = 64;
    static std::size_t Bucket(std::string_view fieldName);
    std::array<std::uint16_t, kBuckets> firstInBucket_{};  // a field's place plus one (0: none)
    std::size_t filed_ = 0;                                // fields filed in the table
};

// Value readers shared by the binders; each returns false (and leaves `out`) when the
// value does not have the shape.
namespace ui_value {
bool ToBool(const UiValue& v, bool& out);
bool ToInt(const UiValue& v, int& out);
bool ToFloat(const UiValue& v, float& out);
bool ToText(const UiValue& v, std::string& out);
bool ToVector2(const UiValue& v, Vector2& out);
bool ToVector3(const UiValue& v, Vector3& out);
bool ToColor(const UiValue& v, Color& out);
bool ToEnum(const UiValue& v, const std::vector<std::string>& names, int& out);
}  // namespace ui_value

template <class T>
class UiKindFields;

class UiKinds {
public:
    template <class T>
    UiKindFields<T> Add(std::string name);
    const UiKind* Find(std::string_view name) const;
    // The kind registered for exactly this component type, or null.
    const UiKind* FindType(std::type_index type) const;
    const std::deque<UiKind>& all() const { return kinds_; }

    // The engine's own components: Image, Text, Button, BoxCollider2D, ParticleSystem,
    // CanvasGroup, Camera, CameraWidthKeeper and ScreenAnchor.
    void AddEngineKinds();

private:
    std::deque<UiKind> kinds_;  // stable addresses while fields are added
};

// Declares the fields of one kind by member pointer.
template <class T>
class UiKindFields {
public:
    explicit UiKindFields(UiKind& kind) : kind_(&kind) {}

    UiKindFields& Bool(std::string name, bool T::*m) {
        return Simple(std::move(name), UiFieldType::Bool, m, ui_value::ToBool);
    }
    UiKindFields& Int(std::string name, int T::*m) {
        return Simple(std::move(name), UiFieldType::Int, m, ui_value::ToInt);
    }
    UiKindFields& Number(std::string name, float T::*m) {
        return Simple(std::move(name), UiFieldType::Number, m, ui_value::ToFloat);
    }
    UiKindFields& Text(std::string name, std::string T::*m) {
        return Simple(std::move(name), UiFieldType::Text, m, ui_value::ToText);
    }
    UiKindFields& Picture(std::string name, std::string T::*m) {
        return Simple(std::move(name), UiFieldType::Picture, m, ui_value::ToText);
    }
    UiKindFields& Vec2(std::string name, Vector2 T::*m) {
        return Simple(std::move(name), UiFieldType::Vector2, m, ui_value::ToVector2);
    }
    UiKindFields& Vec3(std::string name, Vector3 T::*m) {
        return Simple(std::move(name), UiFieldType::Vector3, m, ui_value::ToVector3);
    }
    UiKindFields& Colour(std::string name, Color T::*m) {
        return Simple(std::move(name), UiFieldType::Color, m, ui_value::ToColor);
    }
    template <class E>
    UiKindFields& Enum(std::string name, E T::*m, std::vector<std::string> names) {
        UiField f;
        f.name = std::move(name);
        f.type = UiFieldType::Enum;
        f.enumNames = names;
        f.bind = [m, names = std::move(names)](Component& c, const UiValue& v, const UiNodeResolver&) {
            int i = 0;
            if (!ui_value::ToEnum(v, names, i)) return false;
            static_cast<T&>(c).*m = static_cast<E>(i);
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }
    // A reference to another node, or to the component of type R on it.
    template <class R>
    UiKindFields& Node(std::string name, Ref<R> T::*m) {
        UiField f;
        f.name = std::move(name);
        f.type = UiFieldType::Node;
        f.nodeType = typeid(R);
        f.bind = [m](Component& c, const UiValue& v, const UiNodeResolver& resolve) {
            const auto* path = std::get_if<std::string>(&v);
            if (!path) return false;
            GameObject* target = resolve(*path);
            if (!target) return false;
            if constexpr (std::is_same_v<R, GameObject>)
                static_cast<T&>(c).*m = target;
            else
                static_cast<T&>(c).*m = target->GetComponent<R>();
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }
    UiKindFields& NodeList(std::string name, std::vector<Ref<GameObject>> T::*m) {
        UiField f;
        f.name = std::move(name);
        f.type = UiFieldType::NodeList;
        f.bind = [m](Component& c, const UiValue& v, const UiNodeResolver& resolve) {
            const auto* paths = std::get_if<std::vector<std::string>>(&v);
            if (!paths) return false;
            auto& list = static_cast<T&>(c).*m;
            list.clear();
            list.reserve(paths->size());
            for (const std::string& p : *paths) list.emplace_back(resolve(p));
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }

private:
    template <class V, class Read>
    UiKindFields& Simple(std::string name, UiFieldType type, V T::*m, Read read) {
        UiField f;
        f.name = std::move(name);
        f.type = type;
        f.bind = [m, read](Component& c, const UiValue& v, const UiNodeResolver&) {
            V value{};
            if (!read(v, value)) return false;
            static_cast<T&>(c).*m = std::move(value);
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }
    UiKind* kind_;
};

template <class T>
UiKindFields<T> UiKinds::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    UiKind& k = kinds_.emplace_back();
    k.name = std::move(name);
    k.type = typeid(T);
    k.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
    return UiKindFields<T>(k);
}

}  // namespace hv
