/*
 * Turns each kind of console item into the one record the host's tree takes. The adders name just
 * the fields their kind uses, AddItem copies these into a zeroed record, and the handle comes back
 * in that same record. The task-group and control-panel adders also take their resource module
 * from the current module state, so the component's own state has to be current when they are
 * called.
 */
#include "console/ConsoleItems.h"

#include <string>

#include "console/GUI.h"
#include "framework/host/ModuleState.h"
#include "framework/util/StringResource.h"

namespace qnd {
namespace {

// Put in extraValue of help pages; tasks carry 1, while groups and control-panel entries leave it
// 0.
constexpr uint32_t kHelpPageExtraValue = 128;
constexpr uint32_t kTaskExtraValue = 1;

// The component's resource module as the current module state names it.
void* ResourceModule() {
    // The record's field is a plain void*, so const is cast away merely to pass the pointer on.
    return const_cast<ModuleState*>(CurrentModuleState());
}

// Owns the strings, because the record holds only pointers into them.
struct ItemTexts {
    std::u16string caption;
    std::u16string description;

    static ItemTexts Load(uint32_t captionString, uint32_t descriptionString) {
        ItemTexts texts;
        // The results of the loads are not looked at: a missing string leaves its text empty and
        // the item is still added.
        LoadStringResourceW(texts.caption, captionString);
        LoadStringResourceW(texts.description, descriptionString);
        return texts;
    }
};

// The record of every item, zero where an item kind sets nothing.
struct ItemFields {
    uint32_t kind = 0;
    ItemTexts texts{};
    void* resourceModule = nullptr;
    uint32_t icon = 0;
    uint32_t extraValue = 0;
    const ConsoleViewRecord* view = nullptr;
    void* owner = nullptr;
    // Empty rather than null, so an item without an identifier still hands over a readable string.
    const char16_t* identifier = u"";
};

void* AddItem(void* parent, const char16_t* key, const ItemFields& fields) {
    ConsoleItemRecord item{};
    item.size = sizeof(ConsoleItemRecord);
    item.kindFlags = fields.kind;
    // Borrowed from fields, which the adders build as a temporary that lives until AddItem
    // returns; the pointers are good only during this call.
    item.caption = fields.texts.caption.c_str();
    item.description = fields.texts.description.c_str();
    item.resourceModule = fields.resourceModule;
    item.iconResource = fields.icon;
    item.extraValue = fields.extraValue;
    item.viewRecord = fields.view;
    item.owner = fields.owner;
    item.identifier = fields.identifier;
    // The handle is read only after a non-zero result; otherwise the caller gets null.
    return GUI::AddItem(parent, key, &item) != 0 ? item.itemHandle : nullptr;
}

}  // namespace

void* FindConsoleNode(const char16_t* nodeName) {
    ConsoleItemRecord item{};
    item.size = sizeof(ConsoleItemRecord);
    return GUI::FindItem(nodeName, &item) != 0 ? item.itemHandle : nullptr;
}

void* FindTaskListNode() {
    return FindConsoleNode(u"TASKLIST");
}

void* FindHelpNode() {
    return FindConsoleNode(u"HELP");
}

void* AddTaskGroup(const char16_t* key, uint32_t captionString, uint32_t descriptionString,
                   uint32_t icon, const char16_t* identifier) {
    // A missing TASKLIST node gives a null parent, which is passed on as it is.
    return AddItem(FindTaskListNode(), key,
                   {.kind = kConsoleItemGroup,
                    .texts = ItemTexts::Load(captionString, descriptionString),
                    .resourceModule = ResourceModule(),
                    .icon = icon,
                    .identifier = identifier});
}

void* AddTask(void* parent, const char16_t* key, uint32_t captionString, uint32_t descriptionString,
              void* owner, const ConsoleViewRecord* view, const char16_t* identifier) {
    // A task sets neither icon nor resource module, so both stay zero in the record.
    return AddItem(parent, key,
                   {.kind = kConsoleItemTask,
                    .texts = ItemTexts::Load(captionString, descriptionString),
                    .extraValue = kTaskExtraValue,
                    .view = view,
                    .owner = owner,
                    .identifier = identifier});
}

void* AddControlPanelItem(void* parent, const char16_t* key, uint32_t captionString,
                          uint32_t descriptionString, uint32_t icon, const ConsoleViewRecord* view,
                          void* owner, const char16_t* identifier, uint32_t extraFlags) {
    // The extra flags are joined to the kind's bits; 0 gives a plain own-view item.
    return AddItem(parent, key,
                   {.kind = kConsoleItemOwnView | extraFlags,
                    .texts = ItemTexts::Load(captionString, descriptionString),
                    .resourceModule = ResourceModule(),
                    .icon = icon,
                    .view = view,
                    .owner = owner,
                    .identifier = identifier});
}

void* AddHelpFolder(void* parent, const char16_t* key, const char16_t* identifier) {
    // No texts are set, so caption and description go out as empty strings, not null.
    return AddItem(parent, key, {.kind = kConsoleItemGroup, .identifier = identifier});
}

void* AddHelpPage(void* parent, const char16_t* key, const ConsoleViewRecord* view,
                  const char16_t* identifier) {
    // Passing on the null of a failed AddHelpFolder therefore puts the page directly under the
    // help node.
    return AddItem(parent == nullptr ? FindHelpNode() : parent, key,
                   {.kind = kConsoleItemHelpPage,
                    .extraValue = kHelpPageExtraValue,
                    .view = view,
                    .identifier = identifier});
}

}  // namespace qnd
