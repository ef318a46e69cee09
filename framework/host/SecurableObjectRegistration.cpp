/*
 * Registers an object with the host and, in most variants, a node that places it in the host's
 * tree. The public functions differ in how they fill the object record, which node kind they
 * choose and where the node's texts come from. Those with a node meet in SubmitWithNode, which
 * registers the object first and goes on only when it gets a handle. Nothing is kept here; the
 * handle goes back to the caller.
 */
#include "framework/host/SecurableObjectRegistration.h"

namespace qnd {
namespace {

// Takes a copy so that the size can be set without touching the caller's record; whatever size the
// caller left there is overwritten.
SecurableObjectHandle Submit(SecurableObjectRecord record) {
    record.size = sizeof record;
    return Permissions::RegisterObject(&record);
}

SecurableObjectHandle SubmitWithNode(const SecurableObjectRecord& object, uint32_t nodeKind,
                                     const SecurableObjectNodeTexts& texts) {
    const SecurableObjectHandle handle = Submit(object);
    // Without a handle there is no object to place, so no node is registered and the caller gets
    // 0.
    if (handle == 0) {
        return 0;
    }
    SecurableObjectNodeRecord node{};
    node.size = sizeof node;
    node.nodeKind = nodeKind;
    node.firstIdentifier = texts.firstIdentifier;
    node.secondIdentifier = texts.secondIdentifier;
    node.thirdText = texts.thirdText;
    node.name = texts.name;
    node.description = texts.description;
    // Only the object's handle goes back; the outcome of the node's registration does not reach
    // the caller.
    Permissions::RegisterObjectNode(&node, 0);
    return handle;
}

// The node of the variants that take no texts of their own.
SecurableObjectNodeTexts NodeTextsOf(const SecurableObjectRecord& object,
                                     const char16_t* secondIdentifier) {
    // The node repeats the object's identifier, name and description, and its third text stays
    // null. The order must follow the fields of SecurableObjectNodeTexts.
    return {object.objectIdentifier, secondIdentifier, nullptr, object.name, object.description};
}

// Works on a copy, so the caller's second value is ignored but not changed.
SecurableObjectRecord WithOneValue(SecurableObjectRecord object) {
    object.secondValue = object.firstValue;
    return object;
}

}  // namespace

SecurableObjectHandle SubmitSecurableObject(const char16_t* identifier, uint32_t firstValue,
                                            uint32_t secondValue, const char16_t* name,
                                            const char16_t* description,
                                            const char16_t* consoleModuleFile,
                                            uint32_t iconResource) {
    // The leading 0 is the size, which Submit fills in. The values are positional and must follow
    // the record's field order.
    return Submit({0, identifier, firstValue, secondValue, name, description, consoleModuleFile,
                   iconResource});
}

SecurableObjectHandle RegisterSecurableObject(const char16_t* identifier, uint32_t value,
                                              const char16_t* name, const char16_t* description,
                                              const char16_t* consoleModuleFile,
                                              uint32_t iconResource,
                                              const char16_t* secondIdentifier, bool flag) {
    const SecurableObjectRecord object{0,           identifier,        value,       value, name,
                                       description, consoleModuleFile, iconResource};
    // The single value fills both object values, and the flag picks node kind 2 over 0.
    return SubmitWithNode(object, flag ? 2 : 0, NodeTextsOf(object, secondIdentifier));
}

// Unlike RegisterSecurableObject, this sends the object's two values as given, so they may differ.
SecurableObjectHandle RegisterSecurableObjectKind1(const SecurableObjectRecord& object,
                                                   const char16_t* secondIdentifier, bool flag) {
    return SubmitWithNode(object, flag ? 5 : 1, NodeTextsOf(object, secondIdentifier));
}

// Same kinds as RegisterSecurableObjectKind1, but the node's texts come from the caller and may
// differ from the object's.
SecurableObjectHandle RegisterSecurableObjectKind1Text(const SecurableObjectRecord& object,
                                                       const SecurableObjectNodeTexts& node,
                                                       bool flag) {
    return SubmitWithNode(object, flag ? 5 : 1, node);
}

SecurableObjectHandle RegisterSecurableObjectKind0Text(const SecurableObjectRecord& object,
                                                       const SecurableObjectNodeTexts& node) {
    // An object with values 3 and 9 is registered with 3 and 3.
    return SubmitWithNode(WithOneValue(object), 0, node);
}

int32_t CallPermissionsEntry9(const TextObject& text, uint32_t value) {
    return Permissions::Entry9(text.CStr(), value);
}

}  // namespace qnd
