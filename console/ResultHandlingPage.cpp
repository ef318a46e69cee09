/*
 * Shows scan options and result actions in a property grid and keeps the page's copies in step
 * with it. The grid items are bound to the page's integer members; a change notification makes
 * OnMessage copy these into the options and then refresh which items are read-only. Result actions
 * take a shorter way: each ResultActionItem writes straight into its entry of the page's table.
 * The bound members and the table must therefore stay in place while the grid is in use.
 */
#include "console/ResultHandlingPage.h"

#include <limits>
#include <memory>

#include "console/ConsoleString.h"
#include "console/ResourceMessageBox.h"
#include "platform/ui/UiMessages.h"
#include "protocol/ScanTexts.h"

namespace qnd {
namespace {

using Kind = PropertyGridItem::Kind;

constexpr uint32_t kBigFileSizeRefusedString = 99;
constexpr uint32_t kWarningString = 80;

// Takes whole numbers from the least big-file size on, and says so when given another.
class BigFileSizeItem : public PropertyGridItem {
  public:
    BigFileSizeItem(std::u16string caption, int32_t* bound)
        : PropertyGridItem(Kind::Number, std::move(caption), bound) {
        SetRange(ScanOptions::kLeastBigFileSizeMB, std::numeric_limits<int32_t>::max());
    }

  protected:
    // The refusal is reported to the user with a warning box that has no detail text, as its id is
    // 0.
    void OnValueRefused() override {
        ShowResourceMessageBox(kBigFileSizeRefusedString, 0, kWarningString,
                               kMessageBoxOk | kMessageBoxIconExclamation);
    }
};

// A resource of the form "caption\ndescription" as an item with both.
template <class ItemClass, class... Leading>
PropertyGridItem& AddSplitItem(PropertyGridItem& category, uint32_t textId, int32_t* bound,
                               Leading... leading) {
    // For "Size\nLimit" the caption is "Size" and the description "Limit". Without a line feed the
    // whole text becomes the caption and no description is set.
    const std::u16string text = ConsoleString(textId);
    const size_t lineFeed = text.find(u'\n');
    PropertyGridItem& item =
        category.Add(std::make_unique<ItemClass>(leading..., text.substr(0, lineFeed), bound));
    if (lineFeed != std::u16string::npos) {
        item.SetDescription(text.substr(lineFeed + 1));
    }
    return item;
}

}  // namespace

// The base gets the address of value_ before value_ is initialised, so it may keep that address
// but must not read through it yet.
ResultActionItem::ResultActionItem(ResultActionEntry& entry)
    : PropertyGridItem(Kind::Enum, GetResultName(entry.ResultCode), &value_),
      value_(static_cast<int32_t>(entry.Action)),
      entry_(entry) {
    for (const ScanAction action : {ScanAction::Block, ScanAction::Allow}) {
        AddChoice(GetActionName(static_cast<int32_t>(action)), static_cast<int32_t>(action));
    }
    SetDescription(GetResultDescription(entry.ResultCode));
}

void ResultActionItem::OnValueChanged(int32_t value) {
    // The base call comes first because the next line reads value_, which the item is bound to.
    PropertyGridItem::OnValueChanged(value);
    entry_.Action = static_cast<ScanAction>(value_);
}

// The switches are widened from bool to int32_t because grid items bind to integers.
ResultHandlingPage::ResultHandlingPage(const PluginSettings& settings)
    : HelpPropertyPage(107, u"Options", u"qnd_handling.htm"),
      heuristics_(settings.Options.UseHeuristicScanning ? 1 : 0),
      level_(settings.Options.HeuristicLevel),
      skip_(settings.Options.SkipBigFiles ? 1 : 0),
      size_(settings.Options.BigFileSizeMB),
      actions_(settings.ResultActions),
      options_(settings.Options) {}

void ResultHandlingPage::CreateControls() {
    AddControl<PropertyGrid>(kResultGridId);
}

bool ResultHandlingPage::OnInitDialog() {
    HelpPropertyPage::OnInitDialog();
    // This sets levelItem_ and sizeItem_, which are null until then and which UpdateItemStates
    // uses unchecked.
    BuildPropertyGrid();
    UpdateItemStates();
    return true;
}

void ResultHandlingPage::BuildPropertyGrid() {
    PropertyGrid& grid = Item<PropertyGrid>(kResultGridId);
    PropertyGridItem& scanning = grid.AddCategory(ConsoleString(50));
    scanning.Expand();
    scanning.Add(std::make_unique<PropertyGridItem>(Kind::Bool, ConsoleString(52), &heuristics_))
        .SetDescription(ConsoleString(49));
    // The grid's tree takes over the item; the page keeps a plain pointer to it for switching
    // read-only on and off.
    levelItem_ =
        &scanning.Add(std::make_unique<PropertyGridItem>(Kind::Enum, ConsoleString(81), &level_));
    for (int32_t level = 0; level < 3; ++level) {
        // Levels 0, 1 and 2 take their names from strings 82, 83 and 84, so these ids must stay
        // consecutive.
        levelItem_->AddChoice(ConsoleString(82 + level), level);
    }
    levelItem_->SetDescription(ConsoleString(53));
    // The trailing Kind::Bool becomes the first constructor argument. BigFileSizeItem below needs
    // none, since it fixes its own kind.
    AddSplitItem<PropertyGridItem>(scanning, 96, &skip_, Kind::Bool);
    sizeItem_ = &AddSplitItem<BigFileSizeItem>(scanning, 97, &size_);

    PropertyGridItem& results = grid.AddCategory(ConsoleString(51));
    results.Expand();
    // The entries are bound by reference; a copy would leave each item writing into an object that
    // is gone after its turn.
    for (auto& [code, entry] : actions_.Entries) {
        results.Add(std::make_unique<ResultActionItem>(entry));
    }
}

void ResultHandlingPage::UpdateItemStates() {
    UpdateData(true);
    // The heuristic level and the size limit can be edited while the switch each depends on is on.
    levelItem_->SetReadOnly(heuristics_ == 0);
    sizeItem_->SetReadOnly(skip_ == 0);
}

void ResultHandlingPage::StoreGridValues() {
    options_.UseHeuristicScanning = heuristics_ != 0;
    options_.HeuristicLevel = level_;
    options_.SkipBigFiles = skip_ != 0;
    options_.BigFileSizeMB = size_;
}

intptr_t ResultHandlingPage::OnMessage(uint32_t message, uintptr_t first, intptr_t second) {
    // Grid notifications end here: a value change is processed, other kinds are ignored, and
    // neither reaches the base class.
    if (message != kMessageGridNotify) {
        return HelpPropertyPage::OnMessage(message, first, second);
    }
    if (first == kGridValueChanged) {
        StoreGridValues();
        UpdateItemStates();
    }
    return 0;
}

}  // namespace qnd
