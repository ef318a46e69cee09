// The console items the component adds to the console's tree: the task group and its tasks,
// the control-panel entry and the help folder with its page. Each returns the new item's
// handle, or null when the console did not add it.
#pragma once

#include <cstdint>

#include "framework/host/ConsoleViewRecord.h"

namespace qnd {

void* FindTaskListNode();
void* FindHelpNode();
void* AddTaskGroup(const char16_t* key, uint32_t captionString, uint32_t descriptionString,
                   uint32_t icon, const char16_t* identifier);
void* AddTask(void* parent, const char16_t* key, uint32_t captionString, uint32_t descriptionString,
              void* owner, const ConsoleViewRecord* view, const char16_t* identifier);
void* AddControlPanelItem(void* parent, const char16_t* key, uint32_t captionString,
                          uint32_t descriptionString, uint32_t icon, const ConsoleViewRecord* view,
                          void* owner, const char16_t* identifier, uint32_t extraFlags);
void* AddHelpFolder(void* parent, const char16_t* key, const char16_t* identifier);
// A null parent stands for the help node.
void* AddHelpPage(void* parent, const char16_t* key, const ConsoleViewRecord* view,
                  const char16_t* identifier);

// The node's handle, or null when the console has no such node.
void* FindConsoleNode(const char16_t* nodeName);

}  // namespace qnd
