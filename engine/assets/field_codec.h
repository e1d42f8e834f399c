/*
 * Turns single field values into JSON and back, with the codec picked at compile time from the
 * member's type. The closures made by FieldBinder call read while content is built, and write when
 * a live object is copied or a snapshot is taken. A failed read records its message in the
 * LoadContext and returns false, which travels up through nested codecs to
 * ComponentRegistry::readFields. References and templates share two helpers that map objects to
 * ids or list positions, and lists recurse into the codec of their element. registry.h includes
 * this at its end, once the contexts and the primary template specialised here are declared.
 */
#pragma once

// How each field type is written in content files:
//   bool, integers, floats, strings, enums (as integers)
//   Vec2 [x, y]; Vec3 [x, y] or [x, y, z]; Color [r, g, b] or [r, g, b, a] in bytes 0..255
//   Ref<SceneObject> / Ref<SomeComponent>  {"ref": "id"} or null
//   Template / TemplateOf<C>  {"prefab": "Prefab/Path"} or {"ref": "id"}
//   std::shared_ptr<SomeAsset>  "Resource/Path" or null
//   std::vector<T>  [ ... ]

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace codec_detail {

// Words for the "got ..." half of an error message. The library keeps signed and unsigned integers
// as separate kinds, and both land in the default case.
inline std::string kindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a decimal number";
        default: return "a whole number";
    }
}

// Returns the false that ctx.fail gives, so a codec can report and leave in one statement. fail
// keeps the first message only, so a later call does not replace an earlier cause.
inline bool expected(LoadContext& ctx, const char* what, const nlohmann::json& v) {
    return ctx.fail(std::string("expected ") + what + ", got " + kindOf(v));
}

// Fills out[0] up to the list's length and leaves the rest as the caller set them, which is how
// optional trailing values get their defaults. The buffer must hold max floats. A failure may
// leave it partly written, so callers pass a local array and copy it over only on success.
inline bool readFloats(const nlohmann::json& v, float* out, std::size_t min, std::size_t max,
                       LoadContext& ctx, const char* what) {
    if (!v.is_array() || v.size() < min || v.size() > max) return expected(ctx, what, v);
    for (std::size_t i = 0; i < v.size(); i++) {
        if (!v[i].is_number()) return expected(ctx, what, v);
        out[i] = v[i].get<float>();
        // JSON text cannot spell infinity, but a number such as 1e39 fits a double and overflows
        // when narrowed to float.
        if (!std::isfinite(out[i]))
            return ctx.fail(std::string("expected ") + what + ", got a non-finite number");
    }
    return true;
}

// Null is a valid result as well as the failure result, so callers must look at ok, not at the
// pointer. The id lookup happens at once, so the target has to be known to resolveId before a
// field naming it is read.
inline SceneObject* resolveRef(const nlohmann::json& v, LoadContext& ctx, bool& ok) {
    ok = true;
    if (v.is_null()) return nullptr;
    if (v.is_object() && v.size() == 1 && v.contains("ref") && v["ref"].is_string()) {
        const std::string id = v["ref"].get<std::string>();
        SceneObject* o = ctx.resolveId ? ctx.resolveId(id) : nullptr;
        if (!o) ok = ctx.fail("no object with id '" + id + "'");
        return o;
    }
    // The form writeRef produces for targets outside a copied tree. It is accepted only when the
    // context carries an externals list; without one, or with an index past its end, control falls
    // through to the general error below.
    if (v.is_object() && v.size() == 1 && v.contains("external") && v["external"].is_number_unsigned() &&
        ctx.externals) {
        auto i = v["external"].get<std::size_t>();
        if (i < ctx.externals->size()) return (*ctx.externals)[i];
    }
    ok = expected(ctx, "a reference {\"ref\": \"id\"} or null", v);
    return nullptr;
}

// Picks the form by where the target lies: an id inside the written tree, otherwise a position in
// ctx.externals. The first outside target gives {"external": 0}, the second {"external": 1}, and
// one target met twice is listed twice. The reader must be given the same list in the same order.
// The snapshot form {"path": ...} is for people only, as resolveRef does not accept it.
inline nlohmann::json writeRef(const SceneObject* o, SaveContext& ctx) {
    if (!o) return nullptr;
    if (ctx.forSnapshot) return {{"path", o->path()}};
    std::string id = ctx.idOf ? ctx.idOf(o) : std::string();
    if (!id.empty()) return {{"ref", id}};
    ctx.externals.push_back(const_cast<SceneObject*>(o));
    return {{"external", ctx.externals.size() - 1}};
}

}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static bool read(const nlohmann::json& v, bool& out, LoadContext& ctx) {
        if (!v.is_boolean()) return codec_detail::expected(ctx, "true or false", v);
        out = v.get<bool>();
        return true;
    }
    static nlohmann::json write(bool v, SaveContext&) { return v; }
};

// bool counts as integral in C++, so it is excluded here and keeps its own strict codec, where 0
// and 1 are refused.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number_integer()) return codec_detail::expected(ctx, "a whole number", v);
        // Unsigned values are compared as uint64 because the upper half of that range does not fit
        // int64. For an 8-bit unsigned field, 300 exceeds 255 and is refused rather than wrapping
        // to 44.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return ctx.fail("number out of range");
            out = static_cast<T>(u);
            return true;
        }
        // Signed values are checked at both ends: -1 is below the minimum 0 of an unsigned field.
        // The upper comparison is made in uint64, since the maximum of a 64-bit unsigned T would
        // turn negative as int64; the i > 0 test keeps negative values out of that cast.
        auto i = v.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (i > 0 &&
             static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            return ctx.fail("number out of range");
        out = static_cast<T>(i);
        return true;
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number()) return codec_detail::expected(ctx, "a number", v);
        out = v.get<T>();
        return true;
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number_integer()) return codec_detail::expected(ctx, "a whole number", v);
        out = static_cast<T>(v.get<std::int64_t>());
        return true;
    }
    static nlohmann::json write(T v, SaveContext&) { return static_cast<std::int64_t>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const nlohmann::json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) return codec_detail::expected(ctx, "a string", v);
        out = v.get<std::string>();
        return true;
    }
    static nlohmann::json write(const std::string& v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static bool read(const nlohmann::json& v, Vec2& out, LoadContext& ctx) {
        float f[2] = {};
        if (!codec_detail::readFloats(v, f, 2, 2, ctx, "[x, y]")) return false;
        out = {f[0], f[1]};
        return true;
    }
    static nlohmann::json write(Vec2 v, SaveContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(const nlohmann::json& v, Vec3& out, LoadContext& ctx) {
        // The zeros supply z when the list has two entries, so [3, 4] reads as (3, 4, 0).
        float f[3] = {};
        if (!codec_detail::readFloats(v, f, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static nlohmann::json write(Vec3 v, SaveContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> {
    static bool read(const nlohmann::json& v, Color& out, LoadContext& ctx) {
        // Starting at 255 makes a colour without alpha opaque: [255, 0, 51] becomes (1, 0, 0.2,
        // 1).
        float f[4] = {255, 255, 255, 255};
        if (!codec_detail::readFloats(v, f, 3, 4, ctx, "[r, g, b] or [r, g, b, a] from 0 to 255"))
            return false;
        for (float c : f)
            if (c < 0 || c > 255) return ctx.fail("colour channels go from 0 to 255");
        out = {f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f, f[3] / 255.0f};
        return true;
    }
    static nlohmann::json write(Color c, SaveContext&) {
        // Rounds to thousandths of a byte step, not to whole bytes. This hides float noise yet
        // keeps in-between values: 0.5 is written as 127.5 and reads back as 0.5.
        auto b = [](float x) { return std::round(x * 255.0f * 1000.0f) / 1000.0f; };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static bool read(const nlohmann::json& v, Ref<SceneObject>& out, LoadContext& ctx) {
        bool ok;
        out = codec_detail::resolveRef(v, ctx, ok);
        return ok;
    }
    static nlohmann::json write(const Ref<SceneObject>& v, SaveContext& ctx) {
        return codec_detail::writeRef(v.get(), ctx);
    }
};

/// A reference to a component: the object named by the id must carry one of that class.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool read(const nlohmann::json& v, Ref<C>& out, LoadContext& ctx) {
        bool ok;
        // The component is looked up now, so it must already be attached to the target when this
        // field is read. A failure leaves out unchanged, while a JSON null clears it.
        SceneObject* o = codec_detail::resolveRef(v, ctx, ok);
        if (!ok) return false;
        if (!o) {
            out.reset();
            return true;
        }
        C* c = o->getComponent<C>();
        if (!c) return ctx.fail("object '" + o->path() + "' has no component of the required type");
        out = c;
        return true;
    }
    static nlohmann::json write(const Ref<C>& v, SaveContext& ctx) {
        C* c = v.get();
        return codec_detail::writeRef(c ? &c->object() : nullptr, ctx);
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static bool read(const nlohmann::json& v, std::shared_ptr<A>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_string()) return codec_detail::expected(ctx, "a resource path", v);
        std::string error;
        // The asset is loaded while the field is read, so a path that cannot be loaded fails the
        // field with the loader's own message. ctx.engine must be set, as it is dereferenced here.
        out = Resources::of(*ctx.engine).template tryLoad<A>(v.get<std::string>(), error);
        if (!out) return ctx.fail(error);
        return true;
    }
    static nlohmann::json write(const std::shared_ptr<A>& v, SaveContext&) {
        if (!v) return nullptr;
        return v->path();
    }
};

template <class C>
struct FieldCodec<TemplateOf<C>> {
    static bool read(const nlohmann::json& v, TemplateOf<C>& out, LoadContext& ctx) {
        // Clearing first means a successful read leaves at most one of prefab and object set, and
        // a failed one leaves the template empty.
        out = TemplateOf<C>();
        if (v.is_null()) return true;
        if (v.is_object() && v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
            std::string error;
            auto prefab =
                Resources::of(*ctx.engine).template tryLoad<Prefab>(v["prefab"].get<std::string>(), error);
            if (!prefab) return ctx.fail(error);
            // The check uses the prefab's prebuilt prototype, so a wrong prefab is reported at
            // load and not at the first copy. SceneObject is not a component, hence the
            // compile-time branch.
            if constexpr (!std::is_same_v<C, SceneObject>) {
                if (!prefab->template rootHas<C>())
                    return ctx.fail("prefab '" + prefab->path() +
                                    "' has no component of the required type at its root");
            }
            out.prefab = prefab;
            return true;
        }
        bool ok;
        SceneObject* o = codec_detail::resolveRef(v, ctx, ok);
        if (!ok) return false;
        if constexpr (!std::is_same_v<C, SceneObject>) {
            if (o && !o->getComponent<C>())
                return ctx.fail("object '" + o->path() + "' has no component of the required type");
        }
        out.object = o;
        return true;
    }
    static nlohmann::json write(const TemplateOf<C>& v, SaveContext& ctx) {
        // If both members are set, the prefab wins and the object is not written.
        if (v.prefab) return {{"prefab", v.prefab->path()}};
        return codec_detail::writeRef(v.object.get(), ctx);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const nlohmann::json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) return codec_detail::expected(ctx, "a list", v);
        // Items gather in a local list, so out keeps its old content if one of them fails.
        std::vector<T> items;
        items.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); i++) {
            T item{};
            if (!FieldCodec<T>::read(v[i], item, ctx)) {
                // Each level puts its position in front, so a bad third entry reads "item 2:
                // expected a number, got a string", and nested lists give "item 1: item 0: ...".
                ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::json write(const std::vector<T>& v, SaveContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::write(item, ctx));
        return a;
    }
};

}  // namespace eng
