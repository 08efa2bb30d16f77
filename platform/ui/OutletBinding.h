#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/OutletOwner.h"

namespace platform::ui {

// Helpers for an `OutletOwner` that binds many names: each class lists its outlets, constraints
// and actions once, in tables, and these do the lookups. A name that is not in a table gives
// nothing, so that the class falls back to its base class.

// Binds an outlet of the expected class; a view of another class leaves it unbound, and the
// load fails naming the outlet.
template <class T>
bool assignOutlet(std::weak_ptr<T>& outlet, const std::shared_ptr<View>& view) {
  outlet = std::dynamic_pointer_cast<T>(view);
  return !outlet.expired();
}

template <class>
struct OutletMember;
template <class Owner, class T>
struct OutletMember<std::weak_ptr<T> Owner::*> {
  using OwnerType = Owner;
};

// `bindOutlet<&Screen::field_>` as a table entry's binder.
template <auto Member>
bool bindOutlet(typename OutletMember<decltype(Member)>::OwnerType& owner,
                const std::shared_ptr<View>& view) {
  return assignOutlet(owner.*Member, view);
}

template <class Owner>
struct OutletEntry {
  const char* name;
  bool (*bind)(Owner&, const std::shared_ptr<View>&);
};

template <class Owner>
struct ConstraintEntry {
  const char* name;
  std::weak_ptr<LayoutConstraint> Owner::*slot;
};

template <class Owner>
struct ActionEntry {
  const char* selector;
  void (Owner::*handler)(const std::shared_ptr<View>&);
};

template <class Owner, std::size_t N>
std::optional<bool> connectFromTable(Owner& owner, std::string_view name,
                                     const std::shared_ptr<View>& view,
                                     const OutletEntry<Owner> (&table)[N]) {
  for (const OutletEntry<Owner>& entry : table) {
    if (name == entry.name) {
      return entry.bind(owner, view);
    }
  }
  return std::nullopt;
}

template <class Owner, std::size_t N>
std::optional<bool> connectFromTable(Owner& owner, std::string_view name,
                                     const std::shared_ptr<LayoutConstraint>& constraint,
                                     const ConstraintEntry<Owner> (&table)[N]) {
  for (const ConstraintEntry<Owner>& entry : table) {
    if (name == entry.name) {
      owner.*entry.slot = constraint;
      return constraint != nullptr;
    }
  }
  return std::nullopt;
}

// The action calls the owner, which the loader's caller keeps alive while its views can send.
template <class Owner, std::size_t N>
OutletOwner::Action actionFromTable(Owner& owner, std::string_view selector,
                                    const ActionEntry<Owner> (&table)[N]) {
  for (const ActionEntry<Owner>& entry : table) {
    if (selector == entry.selector) {
      return [&owner, handler = entry.handler](const std::shared_ptr<View>& sender) {
        (owner.*handler)(sender);
      };
    }
  }
  return {};
}

}  // namespace platform::ui
