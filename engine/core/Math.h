/*
 * Arithmetic works component by component in float and returns new values, leaving its operands as
 * they were. Equality is exact, with no tolerance, so results of different calculations can
 * compare unequal.
 */
#pragma once
// Small value types shared by every layer: 2D/3D vectors, colours and rectangles.
// Plain aggregates so they copy freely and can be saved as records.
#include <cmath>

namespace hv {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a 2D point can be passed wherever a Vector3 is taken, at z = 0. The way
    // back is xy(), which drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 Scale(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is not clamped: from 2 to 6, t = 0.5 gives 4 and t = 1.5 runs on to 8.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Edges count as inside, so a default Rect still contains the origin. Both tests expect each min
// to be no greater than its max.
struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    // Rectangles that only touch overlap too: x ranges 0..1 and 1..2 pass because 0 <= 2 and 1 <=
    // 1.
    constexpr bool Overlaps(const Rect& o) const {
        return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
};

// Pi / 180; 90 degrees times this is about 1.5708 radians.
constexpr float kDeg2Rad = 0.017453292519943295f;

}  // namespace hv
