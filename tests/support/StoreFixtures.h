#pragma once

#include "TestSupport.h"
#include "platform/ScriptedPrompter.h"
#include "platform/SettingsStore.h"
#include "store/CBrenvaleDoc.h"

#include <memory>
#include <string>

// Builders for searches and records, and a document over a temporary program folder with its own
// settings file.
CQueryItem& AddTestSearch(SearchList& searches, const std::string& name, const std::string& url, int32_t id = 0);
CURLItem& AddTestItem(CQueryItem& search, int32_t id, const std::string& url, CURLItem* parent = nullptr);

struct DocumentFixture {
    TempFolder folder;
    TempFolder config;
    ScriptedPrompter prompter{PromptAnswer::Cancel};
    SettingsStore settings{QString::fromStdString(config.File("Brenvale.conf"))};
    std::unique_ptr<CBrenvaleDoc> document = std::make_unique<CBrenvaleDoc>(prompter, settings, folder.Path());

    std::string SearchListPath() const { return folder.File("SearchList.csv"); }
    // OnNewDocument then OnOpenDocument, as at start-up.
    bool Open() { return document->OnNewDocument() && document->OnOpenDocument(SearchListPath()); }
    // A fresh document over the same folder and settings, opened.
    CBrenvaleDoc& Reopen();
};
