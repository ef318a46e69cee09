// The "WWW" page of the settings sheet: HTTP scanning, the data lists of sites and content
// types that are left alone, and which block page answers each blocked result. Block pages
// are saved and deleted on the server at once; the rest goes back with the sheet's OK.
#pragma once

#include <cstdint>
#include <string>

#include "console/BlockPageEditor.h"
#include "console/BlockPageStore.h"
#include "console/HelpPropertyPage.h"
#include "protocol/HttpSettings.h"

namespace qnd {

namespace HttpPageControl {
inline constexpr int kEnabled = 9000;
inline constexpr int kSiteSwitch = 9035;
inline constexpr int kSiteList = 9029;
inline constexpr int kChooseSiteList = 9026;
inline constexpr int kTypeSwitch = 9036;
inline constexpr int kScanTypes = 9033;
inline constexpr int kSkipTypes = 9034;
inline constexpr int kTypeList = 9032;
inline constexpr int kChooseTypeList = 9028;
inline constexpr int kResults = 9048;
inline constexpr int kPages = 9001;
inline constexpr int kEditPage = 9002;
inline constexpr int kNewPage = 9003;
inline constexpr int kDeletePage = 9004;
}  // namespace HttpPageControl

class HTTPScanPage : public HelpPropertyPage {
  public:
    // Without a store block pages are neither edited, created nor deleted; without an editor
    // they are not edited or created.
    explicit HTTPScanPage(const HttpSettings& http = HttpSettings(),
                          BlockPageStore* store = nullptr, bool dataListAvailable = false,
                          BlockPageEditor* editor = nullptr);

    const HttpSettings& Settings() const { return settings_; }
    // The selected page's name, or the default page's when none is selected.
    std::u16string GetSelectedPageName() const;

    void OnOK() override;

  protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnCommand(int id, uint16_t code) override;

  private:
    void FillResultCombo();
    void FillPageCombo();
    void UpdateControls();
    void MapSelectedResult();
    void OnListCheck(const std::u16string& listText, int chooseButton);
    void OnChooseList(std::u16string& listText);
    void OnResultSelChange();
    void OnPageSelChange();
    void OnEditPage();
    void OnNewPage();
    void OnDeletePage();
    void ShowPageListChange();
    // The file's bytes; nothing when it cannot be read whole, is empty or larger than
    // a page can be.
    std::optional<std::string> ReadBlockPage(const std::u16string& name) const;

    int32_t enabled_;
    int32_t typeMode_;
    std::u16string siteList_;
    std::u16string typeList_;
    int32_t siteSwitch_;
    int32_t typeSwitch_;
    bool dataListAvailable_;
    BlockPageStore* store_;
    BlockPageEditor* editor_;
    HttpSettings settings_;
    int32_t selectedResult_ = 1;
};

}  // namespace qnd
