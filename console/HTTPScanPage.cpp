/*
 * The page works on its own copy of the HTTP settings. Switches and list names pass between
 * controls and members through DoDataExchange and reach the copy in OnOK, while choosing a block
 * page changes the copy's result mapping at once. The two combo boxes are tied by selectedResult_:
 * choosing a result refills the page list and selects the page mapped to it. Creating or deleting
 * a page goes through the store first, and the copy's page list follows only on success.
 */
#include "console/HTTPScanPage.h"

#include <new>
#include <vector>

#include "console/BlockPageEditing.h"
#include "console/ChooseDataList.h"
#include "console/RemoteFile.h"
#include "framework/util/StringTokenizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/UiMessages.h"
#include "protocol/BlockPageName.h"
#include "protocol/ScanTexts.h"

namespace qnd {
namespace {

namespace C = HttpPageControl;

// The initial selectedResult_ of 1 must stay among these codes, or FillResultCombo selects nothing
// when the page opens.
constexpr int32_t kShownResults[] = {1, 3, 5, 6, 8, 10};

constexpr uint32_t kGenericRead = 0x80000000;
constexpr uint32_t kShareReadWriteDelete = 7;
constexpr uint32_t kOpenExistingFile = 3;
constexpr uint32_t kRandomAccess = 0x10000000;
constexpr RemoteFileHandle kInvalidRemoteFile = static_cast<RemoteFileHandle>(-1);
// A page is a few kilobytes; a larger size from the host is not read into memory.
constexpr uint32_t kLargestBlockPageBytes = 8 * 1024 * 1024;

}  // namespace

// Switches are held as 0 or 1 for the data exchange and become bools again in OnOK. The store and
// the editor are not owned and must outlive the page; either may be null.
HTTPScanPage::HTTPScanPage(const HttpSettings& http, BlockPageStore* store, bool dataListAvailable,
                           BlockPageEditor* editor)
    : HelpPropertyPage(106, u"WWW", u"qnd_http.htm"),
      enabled_(http.Enabled ? 1 : 0),
      typeMode_(http.TypeScanMode),
      siteList_(http.NoScanSitesList),
      typeList_(http.ScanIgnoreTypesList),
      siteSwitch_(http.DoNotScanSitesInList ? 1 : 0),
      typeSwitch_(http.ScanIgnoreTypesInList ? 1 : 0),
      dataListAvailable_(dataListAvailable),
      store_(store),
      editor_(editor),
      settings_(http) {}

void HTTPScanPage::CreateControls() {
    AddControl<CheckBox>(C::kEnabled, u"Enable scanning of WWW traffic");
    AddControl<Label>(Control::kNoId, u"Overrides");
    AddControl<CheckBox>(C::kSiteSwitch, u"Use list of websites not to scan");
    AddControl<Label>(Control::kNoId, u"List:");
    AddControl<EditControl>(C::kSiteList);
    AddControl<Button>(C::kChooseSiteList, u"...");
    AddControl<CheckBox>(C::kTypeSwitch, u"Use list of content types to scan or not");
    AddControl<RadioButton>(C::kScanTypes, u"Scan", true);
    AddControl<RadioButton>(C::kSkipTypes, u"Don't scan", false);
    AddControl<Label>(Control::kNoId, u"List:");
    AddControl<EditControl>(C::kTypeList);
    AddControl<Button>(C::kChooseTypeList, u"...");
    AddControl<Label>(Control::kNoId, u"Block pages");
    AddControl<Label>(Control::kNoId, u"When result is");
    AddControl<ComboBox>(C::kResults, false);
    AddControl<Label>(Control::kNoId, u"Show page");
    AddControl<ComboBox>(C::kPages, true);
    AddControl<Button>(C::kEditPage, u"Edit...");
    AddControl<Button>(C::kNewPage, u"New...");
    AddControl<Button>(C::kDeletePage, u"Delete");
}

void HTTPScanPage::DoDataExchange(DataExchange& exchange) {
    exchange.Check(C::kEnabled, enabled_);
    // One exchange under the first button's id covers both radio buttons, so typeMode_ tells which
    // of the two is chosen.
    exchange.Radio(C::kScanTypes, typeMode_);
    exchange.Text(C::kSiteList, siteList_);
    exchange.Text(C::kTypeList, typeList_);
    exchange.Check(C::kSiteSwitch, siteSwitch_);
    exchange.Check(C::kTypeSwitch, typeSwitch_);
}

bool HTTPScanPage::OnInitDialog() {
    HelpPropertyPage::OnInitDialog();
    for (const int id : {C::kNewPage, C::kEditPage, C::kDeletePage}) {
        SetResize(id, 1, 0, 1, 0);
    }
    // Both combos are filled before UpdateControls, because the states of Edit and Delete depend
    // on the page selection.
    FillResultCombo();
    FillPageCombo();
    UpdateControls();
    return true;
}

void HTTPScanPage::OnCommand(int id, uint16_t code) {
    if (code == kSelectionChanged) {
        if (id == C::kResults) {
            OnResultSelChange();
        } else if (id == C::kPages) {
            OnPageSelChange();
        }
        return;
    }
    if (code != kButtonClicked) {
        return;
    }
    switch (id) {
        case C::kEnabled:
            UpdateControls();
            break;
        case C::kSiteSwitch:
            OnListCheck(siteList_, C::kChooseSiteList);
            break;
        case C::kChooseSiteList:
            OnChooseList(siteList_);
            break;
        case C::kTypeSwitch:
            OnListCheck(typeList_, C::kChooseTypeList);
            break;
        case C::kChooseTypeList:
            OnChooseList(typeList_);
            break;
        case C::kEditPage:
            OnEditPage();
            break;
        case C::kNewPage:
            OnNewPage();
            break;
        case C::kDeletePage:
            OnDeletePage();
            break;
        default:
            break;
    }
}

void HTTPScanPage::FillResultCombo() {
    ComboBox& results = Item<ComboBox>(C::kResults);
    results.Clear();
    for (const int32_t code : kShownResults) {
        const int index = results.AddItem(GetResultName(code), code);
        if (code == selectedResult_) {
            results.SetSelection(index);
        }
    }
}

void HTTPScanPage::FillPageCombo() {
    ComboBox& pages = Item<ComboBox>(C::kPages);
    pages.Clear();
    // A result mapped to a page that is not in the list leaves the combo without a selection.
    const std::u16string mapped = settings_.GetBlockPageForResult(selectedResult_);
    for (const std::u16string& name : settings_.BlockPages.Pages.Entries()) {
        const int index = pages.AddItem(name);
        if (name == mapped) {
            pages.SetSelection(index);
        }
    }
}

std::u16string HTTPScanPage::GetSelectedPageName() const {
    // The fallback makes no selection look like the default page, so UpdateControls and OnEditPage
    // ask HasSelection as well to tell them apart.
    return Item<ComboBox>(C::kPages).SelectedText().value_or(kDefaultBlockPage);
}

void HTTPScanPage::UpdateControls() {
    // The check boxes are read first, so that the states below follow what the user sees now. A
    // list's controls need the main switch and their own: with enabled_ 1, siteSwitch_ 0 and
    // typeSwitch_ 1, the site field is off and the type field is on. The choose buttons also need
    // dataListAvailable_.
    UpdateData(true);
    const bool selected = Item<ComboBox>(C::kPages).HasSelection();
    const bool isDefault = GetSelectedPageName() == kDefaultBlockPage;
    const bool enabled = enabled_ != 0;
    const bool sites = enabled && siteSwitch_ != 0;
    const bool types = enabled && typeSwitch_ != 0;
    // The default page can be edited but not deleted, since GetSelectedPageName and
    // MapSelectedResult fall back on it.
    Item<Button>(C::kDeletePage).Enable(selected && enabled && !isDefault);
    Item<Button>(C::kEditPage).Enable(selected && enabled);
    for (const int id : {C::kNewPage, C::kPages, C::kResults, C::kSiteSwitch, C::kTypeSwitch}) {
        FindControl(id)->Enable(enabled);
    }
    Item<EditControl>(C::kSiteList).Enable(sites);
    Item<EditControl>(C::kTypeList).Enable(types);
    Item<Button>(C::kChooseSiteList).Enable(sites && dataListAvailable_);
    Item<Button>(C::kChooseTypeList).Enable(types && dataListAvailable_);
    Item<RadioButton>(C::kScanTypes).Enable(types);
    Item<RadioButton>(C::kSkipTypes).Enable(types);
}

void HTTPScanPage::OnListCheck(const std::u16string& listText, int chooseButton) {
    // listText refers to siteList_ or typeList_, so this exchange also refreshes the text tested
    // next.
    UpdateData(true);
    if (listText.empty()) {
        // Sent as a click, so that the chooser opens by the same path as from its own button.
        OnCommand(chooseButton, kButtonClicked);
    }
    UpdateControls();
}

void HTTPScanPage::OnChooseList(std::u16string& listText) {
    std::u16string name = ChooseDataList();
    // An empty name leaves the list as it was.
    if (!name.empty()) {
        listText = std::move(name);
        UpdateData(false);
    }
}

void HTTPScanPage::OnResultSelChange() {
    const ComboBox& results = Item<ComboBox>(C::kResults);
    if (results.HasSelection()) {
        // The result code travels as item data because the codes have gaps: 3 is followed by 5, so
        // a position could not stand for a code.
        selectedResult_ = static_cast<int32_t>(results.ItemData(results.Selection()));
    }
    FillPageCombo();
    UpdateControls();
}

// A name that is no block-page name never goes to the engine as a mapping.
void HTTPScanPage::MapSelectedResult() {
    const std::u16string name = GetSelectedPageName();
    settings_.ResultPages.Pages[static_cast<uint32_t>(selectedResult_)] =
        IsBlockPageName(name) ? name : kDefaultBlockPage;
}

void HTTPScanPage::OnPageSelChange() {
    Item<Button>(C::kEditPage).Enable(Item<ComboBox>(C::kPages).HasSelection());
    // The mapping is stored with each choice of a page, so switching to another result afterwards
    // loses nothing.
    MapSelectedResult();
    UpdateControls();
}

// The folder is split at either kind of slash and rejoined with backslashes, the name last. The
// name is not checked here; the caller must have done so.
std::optional<std::string> HTTPScanPage::ReadBlockPage(const std::u16string& name) const {
    StringTokenizer path(settings_.BlockPages.Folder, u"\\/");
    path.Append(name);
    uint32_t error1 = 0;
    uint32_t error2 = 0;
    const RemoteFileHandle file =
        RemoteFile::Open(path.JoinWith(u"\\").c_str(), kGenericRead, kShareReadWriteDelete,
                         kOpenExistingFile, kRandomAccess, &error1, &error2);
    if (file == kInvalidRemoteFile) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    const uint32_t size = RemoteFile::GetSize(file, &error1, &error2);
    if (size != RemoteFile::kSizeUnknown && size != 0 && size <= kLargestBlockPageBytes) {
        try {
            std::vector<char> bytes(static_cast<size_t>(size) + 1, '\0');
            uint32_t read = 0;
            // A short read counts as a failure: 4096 bytes of a 5000-byte page give nothing, so
            // the editor never gets a cut page that could be saved over the whole one.
            if (RemoteFile::Read(file, bytes.data(), size, &read, &error1, &error2) != 0 &&
                read == size) {
                text.emplace(bytes.data(), size);
            }
        } catch (const std::bad_alloc&) {
            // The exception stops here so that the handle is still closed below.
            text.reset();
        }
    }
    RemoteFile::Close(file, &error1, &error2);
    return text;
}

void HTTPScanPage::OnEditPage() {
    if (!Item<ComboBox>(C::kPages).HasSelection() || store_ == nullptr || editor_ == nullptr) {
        return;
    }
    // A name from the engine's list may still lead out of the folder: no read for it.
    const std::u16string name = GetSelectedPageName();
    if (!IsBlockPageName(name)) {
        return;
    }
    if (const std::optional<std::string> bytes = ReadBlockPage(name)) {
        EditStoredBlockPage(*store_, *editor_, name, *bytes);
    }
}

void HTTPScanPage::OnNewPage() {
    if (store_ == nullptr || editor_ == nullptr) {
        return;
    }
    const std::optional<std::u16string> name =
        CreateBlockPage(*store_, *editor_, settings_.BlockPages, this);
    if (name) {
        // The name goes into the copy before the combo is refilled from it. The new page is
        // selected only if the selected result is already mapped to it.
        settings_.BlockPages.Pages.Insert(*name);
        ShowPageListChange();
    }
}

void HTTPScanPage::OnDeletePage() {
    const std::u16string name = GetSelectedPageName();
    if (store_ != nullptr && DeleteBlockPage(*store_, name)) {
        settings_.BlockPages.Pages.Erase(name);
        // The refill still looks for the deleted name when the selected result was mapped to it,
        // and finds no item.
        ShowPageListChange();
        // As the engine did, so that OK does not map a result to the deleted page again; the
        // list is left without a selection all the same.
        settings_.ResultPages.UnmapPage(name);
    }
}

void HTTPScanPage::ShowPageListChange() {
    FillPageCombo();
    UpdateControls();
}

void HTTPScanPage::OnOK() {
    // Typing in the list fields runs no handler of this page, so this exchange is what picks up
    // the last edits.
    UpdateData(true);
    // This covers only the result on show; the others were mapped when their page was chosen. With
    // no page selected, the result is mapped to the default page.
    MapSelectedResult();
    settings_.ScanIgnoreTypesList = typeList_;
    settings_.NoScanSitesList = siteList_;
    settings_.ScanIgnoreTypesInList = typeSwitch_ != 0;
    settings_.DoNotScanSitesInList = siteSwitch_ != 0;
    settings_.TypeScanMode = typeMode_;
    settings_.Enabled = enabled_ != 0;
}

}  // namespace qnd
