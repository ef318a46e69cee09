// The "Options" page of the settings sheet: a property grid over the scan options and the
// action of every result in the result-action table. Bound values follow every change at
// once; the page's copies go back only through the sheet's collection after OK.
#pragma once

#include <cstdint>

#include "console/HelpPropertyPage.h"
#include "platform/ui/PropertyGrid.h"
#include "protocol/PluginSettings.h"

namespace qnd {

inline constexpr int kResultGridId = 9054;

// An enumeration item that writes the chosen action into its entry of the page's table.
class ResultActionItem : public PropertyGridItem {
  public:
    explicit ResultActionItem(ResultActionEntry& entry);

  protected:
    void OnValueChanged(int32_t value) override;

  private:
    int32_t value_;
    ResultActionEntry& entry_;
};

class ResultHandlingPage : public HelpPropertyPage {
  public:
    explicit ResultHandlingPage(const PluginSettings& settings = PluginSettings());

    const ResultActionTable& Actions() const { return actions_; }
    const ScanOptions& Options() const { return options_; }

    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override;

  protected:
    void CreateControls() override;
    bool OnInitDialog() override;

  private:
    void BuildPropertyGrid();
    void UpdateItemStates();
    void StoreGridValues();

    int32_t heuristics_;
    int32_t level_;
    int32_t skip_;
    int32_t size_;
    ResultActionTable actions_;
    ScanOptions options_;
    PropertyGridItem* levelItem_ = nullptr;
    PropertyGridItem* sizeItem_ = nullptr;
};

}  // namespace qnd
