// Registration of an object whose rights the host manages, with its place in the host's tree.
#pragma once

#include <cstdint>

#include "framework/host/Permissions.h"
#include "framework/host/TextObject.h"

namespace qnd {

// The texts of a node record, in record order.
struct SecurableObjectNodeTexts {
    const char16_t* firstIdentifier;
    const char16_t* secondIdentifier;
    const char16_t* thirdText;
    const char16_t* name;
    const char16_t* description;
};

// Registers the object alone; its handle, 0 on failure.
SecurableObjectHandle SubmitSecurableObject(const char16_t* identifier, uint32_t firstValue,
                                            uint32_t secondValue, const char16_t* name,
                                            const char16_t* description,
                                            const char16_t* consoleModuleFile,
                                            uint32_t iconResource);

// Each registers the object (its record's size is set here) and, only when that gives a handle, its
// node; returns the handle. Node kind 2 with the flag, else 0; the value serves as both object
// values.
SecurableObjectHandle RegisterSecurableObject(const char16_t* identifier, uint32_t value,
                                              const char16_t* name, const char16_t* description,
                                              const char16_t* consoleModuleFile,
                                              uint32_t iconResource,
                                              const char16_t* secondIdentifier, bool flag);
// Node kind 5 with the flag, else 1.
SecurableObjectHandle RegisterSecurableObjectKind1(const SecurableObjectRecord& object,
                                                   const char16_t* secondIdentifier, bool flag);
SecurableObjectHandle RegisterSecurableObjectKind1Text(const SecurableObjectRecord& object,
                                                       const SecurableObjectNodeTexts& node,
                                                       bool flag);
// Node kind 0; the object's first value serves as both.
SecurableObjectHandle RegisterSecurableObjectKind0Text(const SecurableObjectRecord& object,
                                                       const SecurableObjectNodeTexts& node);

// Entry 9 of the permissions interface with the object's text (the empty text for an empty one).
int32_t CallPermissionsEntry9(const TextObject& text, uint32_t value);

}  // namespace qnd
