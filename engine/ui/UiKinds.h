#pragma once
// The component kinds a layout may name, each with the fields a layout may set on it:
// a kind name maps to a factory (adds the component to an object) and, per field, the
// value shape it takes and a binder that writes a checked value into the component.
// A registry is filled once by whoever builds scenes (the engine's own components, then
// the game's), is read-only afterwards, and is shared by the content check and the
// builder, so a layout that passes the check builds exactly what it says.
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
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

// Finds a node of the layout being built by its path; null when there is none (and always
// null when made empty). A view of a callable the caller keeps alive for as long as the
// resolver is used: a layout binds a few hundred fields, and none needs a copy of it.
class UiNodeResolver {
public:
    UiNodeResolver() = default;
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, UiNodeResolver>)
        UiNodeResolver(const F& find)  // implicit: passed where the callable itself would be
        : target_(&find), call_([](const void* target, const std::string& path) -> GameObject* {
              return (*static_cast<const F*>(target))(path);
          }) {}
    GameObject* operator()(const std::string& path) const { return call_ ? call_(target_, path) : nullptr; }

private:
    const void* target_ = nullptr;
    GameObject* (*call_)(const void*, const std::string&) = nullptr;
};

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
    // finds fault, so a builder can bind first and ask Check only for the message. A field
    // made without a writer (by hand) writes nothing and says false.
    bool Bind(Component& component, const UiValue& value, const UiNodeResolver& resolve) const {
        return write ? write(*this, component, value, resolve) : false;
    }
    // What Bind calls: a plain function made for the component type and the field's shape,
    // reading the member it sets from `member` (a start sets some hundreds of fields,
    // and a function pointer with the member beside it costs no allocation and no
    // indirect manager as a stored closure did).
    using Writer = bool (*)(const UiField&, Component&, const UiValue&, const UiNodeResolver&);
    Writer write = nullptr;
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
    // Where the next field of the same kind whose name falls in the same bucket of the
    // kind's look-up table stands, plus one (0: none); kept by UiKind::AddField.
    std::uint16_t nextInBucket = 0;

    // Empty when `value` has this field's shape, else what is wrong with it.
    std::string Check(const UiValue& value) const;
};

struct UiKind {
    std::string name;
    std::uint16_t index = 0;  // its place among its registry's kinds
    std::type_index type = typeid(Component);
    Component* (*add)(GameObject&) = nullptr;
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
    // The kind at that place, or null.
    const UiKind* At(std::size_t index) const { return index < kinds_.size() ? &kinds_[index] : nullptr; }
    // A registry the program makes the same way every run (the game's) has a name, which
    // layouts bound to it carry (UiLayout::boundTo). A registry made otherwise (a test's)
    // is left unnamed, and layouts are never bound to it.
    void SetName(std::string_view name) { name_ = name; }
    std::string_view name() const { return name_; }
    // Binds every component of `layout` to these kinds, when the registry is named and the
    // layout names only kinds and fields it has (checked content does); else leaves the
    // layout as it is and returns false.
    bool Bind(UiLayout& layout) const;
    // The kind registered for exactly this component type, or null.
    const UiKind* FindType(std::type_index type) const;
    const std::deque<UiKind>& all() const { return kinds_; }

    // The engine's own components: Image, Text, Button, BoxCollider2D, ParticleSystem,
    // CanvasGroup, Camera, CameraWidthKeeper and ScreenAnchor.
    void AddEngineKinds();

private:
    std::deque<UiKind> kinds_;  // stable addresses while fields are added
    std::string_view name_;
};

// Declares the fields of one kind by member pointer.
template <class T>
class UiKindFields {
public:
    explicit UiKindFields(UiKind& kind) : kind_(&kind) {}

    UiKindFields& Bool(std::string name, bool T::*m) {
        return Simple<bool, ui_value::ToBool>(std::move(name), UiFieldType::Bool, m);
    }
    UiKindFields& Int(std::string name, int T::*m) {
        return Simple<int, ui_value::ToInt>(std::move(name), UiFieldType::Int, m);
    }
    UiKindFields& Number(std::string name, float T::*m) {
        return Simple<float, ui_value::ToFloat>(std::move(name), UiFieldType::Number, m);
    }
    UiKindFields& Text(std::string name, std::string T::*m) {
        return Simple<std::string, ui_value::ToText>(std::move(name), UiFieldType::Text, m);
    }
    UiKindFields& Picture(std::string name, std::string T::*m) {
        return Simple<std::string, ui_value::ToText>(std::move(name), UiFieldType::Picture, m);
    }
    UiKindFields& Vec2(std::string name, Vector2 T::*m) {
        return Simple<Vector2, ui_value::ToVector2>(std::move(name), UiFieldType::Vector2, m);
    }
    UiKindFields& Vec3(std::string name, Vector3 T::*m) {
        return Simple<Vector3, ui_value::ToVector3>(std::move(name), UiFieldType::Vector3, m);
    }
    UiKindFields& Colour(std::string name, Color T::*m) {
        return Simple<Color, ui_value::ToColor>(std::move(name), UiFieldType::Color, m);
    }
    template <class E>
    UiKindFields& Enum(std::string name, E T::*m, std::vector<std::string> names) {
        UiField f = Declared(std::move(name), UiFieldType::Enum, m);
        f.enumNames = std::move(names);
        f.write = [](const UiField& field, Component& c, const UiValue& v, const UiNodeResolver&) {
            int i = 0;
            if (!ui_value::ToEnum(v, field.enumNames, i)) return false;
            static_cast<T&>(c).*Member<E>(field) = static_cast<E>(i);
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }
    // A reference to another node, or to the component of type R on it.
    template <class R>
    UiKindFields& Node(std::string name, Ref<R> T::*m) {
        UiField f = Declared(std::move(name), UiFieldType::Node, m);
        f.nodeType = typeid(R);
        f.write = [](const UiField& field, Component& c, const UiValue& v, const UiNodeResolver& resolve) {
            const auto* path = std::get_if<std::string>(&v);
            if (!path) return false;
            GameObject* target = resolve(*path);
            if (!target) return false;
            if constexpr (std::is_same_v<R, GameObject>)
                static_cast<T&>(c).*Member<Ref<R>>(field) = target;
            else
                static_cast<T&>(c).*Member<Ref<R>>(field) = target->GetComponent<R>();
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }
    UiKindFields& NodeList(std::string name, std::vector<Ref<GameObject>> T::*m) {
        UiField f = Declared(std::move(name), UiFieldType::NodeList, m);
        f.write = [](const UiField& field, Component& c, const UiValue& v, const UiNodeResolver& resolve) {
            const auto* paths = std::get_if<std::vector<std::string>>(&v);
            if (!paths) return false;
            auto& list = static_cast<T&>(c).*Member<std::vector<Ref<GameObject>>>(field);
            list.clear();
            list.reserve(paths->size());
            for (const std::string& p : *paths) list.emplace_back(resolve(p));
            return true;
        };
        kind_->AddField(std::move(f));
        return *this;
    }

private:
    // A field of this name and shape that writes to `m`, the member kept in its bytes.
    template <class V>
    static UiField Declared(std::string name, UiFieldType type, V T::*m) {
        static_assert(sizeof m <= sizeof(UiField::member) && std::is_trivially_copyable_v<V T::*>);
        UiField f;
        f.name = std::move(name);
        f.type = type;
        std::memcpy(f.member, &m, sizeof m);
        return f;
    }
    template <class V>
    static V T::*Member(const UiField& field) {
        V T::*m;
        std::memcpy(&m, field.member, sizeof m);
        return m;
    }
    template <class V, bool (*Read)(const UiValue&, V&)>
    UiKindFields& Simple(std::string name, UiFieldType type, V T::*m) {
        UiField f = Declared(std::move(name), type, m);
        f.write = [](const UiField& field, Component& c, const UiValue& v, const UiNodeResolver&) {
            V value{};
            if (!Read(v, value)) return false;
            static_cast<T&>(c).*Member<V>(field) = std::move(value);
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
    k.index = static_cast<std::uint16_t>(kinds_.size() - 1);
    k.type = typeid(T);
    k.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
    return UiKindFields<T>(k);
}

}  // namespace hv
