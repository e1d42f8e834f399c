#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace eng {

class Engine;
class SceneObject;

/// State while fields are read from a content file.
struct LoadContext {
    Engine* engine = nullptr;
    std::string file;
    std::string objectPath;
    /// Objects of the tree being built, by their "id".
    std::function<SceneObject*(const std::string&)> resolveId;
    /// Objects outside a cloned tree that its references point at ({"external": n}).
    const std::vector<SceneObject*>* externals = nullptr;
    std::string error;

    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
};

/// State while fields are written out (for copies of live objects and for snapshots).
struct SaveContext {
    /// Id of an object inside the tree being written, or "" for one outside it.
    std::function<std::string(const SceneObject*)> idOf;
    std::vector<SceneObject*> externals;
    /// Snapshots write references as object paths and asset paths, for people to read.
    bool forSnapshot = false;
};

struct FieldInfo {
    std::string name;
    std::function<bool(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<nlohmann::json(const void* instance, SaveContext& ctx)> write;
};

struct TypeInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<SettingsAsset>()> createSettings;
    std::vector<FieldInfo> fields;

    const FieldInfo* field(const std::string& n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised in field_codec.h

/// Binds the field names of a content file to members of C. A class lists its fields in a
/// static `reflect(FieldBinder<C>&)`; a base's fields can be bound by calling Base::reflect
/// with the same binder.
template <class C>
class FieldBinder {
public:
    explicit FieldBinder(TypeInfo& info) : info_(info) {}

    template <class M, class Owner>
    FieldBinder& field(const std::string& name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        M C::*m = member;
        info_.fields.push_back(FieldInfo{
            name,
            [m](void* inst, const nlohmann::json& v, LoadContext& ctx) {
                return FieldCodec<M>::read(v, static_cast<C*>(inst)->*m, ctx);
            },
            [m](const void* inst, SaveContext& ctx) {
                return FieldCodec<M>::write(static_cast<const C*>(inst)->*m, ctx);
            },
        });
        return *this;
    }

    /// A field read and written through accessors (for values that need work when set).
    template <class V>
    FieldBinder& property(const std::string& name, std::function<V(const C&)> get,
                          std::function<void(C&, V)> set) {
        info_.fields.push_back(FieldInfo{
            name,
            [set](void* inst, const nlohmann::json& v, LoadContext& ctx) {
                V value{};
                if (!FieldCodec<V>::read(v, value, ctx)) return false;
                set(*static_cast<C*>(inst), std::move(value));
                return true;
            },
            [get](const void* inst, SaveContext& ctx) {
                return FieldCodec<V>::write(get(*static_cast<const C*>(inst)), ctx);
            },
        });
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class C, class = void>
struct HasReflect : std::false_type {};
template <class C>
struct HasReflect<C, std::void_t<decltype(C::reflect(std::declval<FieldBinder<C>&>()))>> : std::true_type {};

/// Names of content types (components and settings assets) and their fields.
///
/// A name names one class for the life of the registry: registering a second class under a
/// name that is taken is refused with an error and the first stays. Registering the same class
/// under the same name again does nothing, so registration functions may overlap.
class ComponentRegistry : public EngineService {
public:
    /// The engine's registry: what content files may name.
    static ComponentRegistry& of(Engine& engine) { return engine.service<ComponentRegistry>(); }

    template <class C>
    void add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, C>);
        TypeInfo* info = insert(name, typeid(C));
        if (!info) return;
        info->createComponent = [] { return std::make_unique<C>(); };
        bindFields<C>(*info);
    }

    template <class S>
    void addSettings(const std::string& name) {
        static_assert(std::is_base_of_v<SettingsAsset, S>);
        TypeInfo* info = insert(name, typeid(S));
        if (!info) return;
        info->createSettings = [] { return std::make_shared<S>(); };
        bindFields<S>(*info);
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> names() const;
    /// The registered name of the component's class; a class nothing registered (made in code
    /// only) goes by its C++ name, without namespaces.
    std::string nameOf(const Component& component) const;

    /// Reads every key of `fields` (except the reserved ones) into `instance`; an unknown key or
    /// a bad value fails with a message naming the field.
    static bool readFields(const TypeInfo& info, void* instance, const nlohmann::json& fields,
                           const std::vector<std::string>& reserved, LoadContext& ctx);
    static nlohmann::json writeFields(const TypeInfo& info, const void* instance, SaveContext& ctx);

private:
    /// A new entry to fill, or null when `name` is taken (by this class or, logged, another).
    TypeInfo* insert(const std::string& name, std::type_index type);
    template <class C>
    void bindFields(TypeInfo& info) {
        if constexpr (HasReflect<C>::value) {
            FieldBinder<C> binder(info);
            C::reflect(binder);
        }
    }

    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace eng

#include "engine/assets/field_codec.h"
