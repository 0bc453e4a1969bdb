#include "cli/CliDocument.h"

#include "platform/DisplayText.h"
#include "store/StorageFormat.h"
#include "store/StorageWriter.h"
#include "store/TextDriverReader.h"

CliDocument::CliDocument(CliContext& context, Access access, bool force, Records records)
    : m_document(std::make_unique<CBrenvaleDoc>(context.prompter, context.settings, context.dataDir)),
      m_lock(context.dataDir), m_searchListPath(context.dataDir + StorageFormat::SearchListName)
{
    if (access == Access::Read) {
        // A reader holds the folder only to finish a save that a crash interrupted, and only when
        // no writer is at work, so that it never keeps a writer out.
        if (StorageWriter::HasInterruptedSave(context.dataDir) && m_lock.TryLock("brenvale-cli")) {
            StorageWriter::CompleteInterruptedSave(context.dataDir, m_searchListPath);
            m_lock.Unlock();
        }
        m_document->SetReadOnly(true);
        m_document->OnNewDocument();
        // Files that a full load would not read whole go the full way, which reports what is wrong.
        if (records == Records::Streamed)
            m_streamed = TextDriverReader::LoadSearchesOnly(m_searchListPath, m_document->GetSearchList());
        if (!m_streamed)
            m_document->OnOpenDocument(m_searchListPath);
        return;
    }

    if (!m_lock.TryLock("brenvale-cli")) {
        Failure(QString::fromStdString(m_lock.RefusalText()));
        m_ready = false;
        return;
    }
    m_document->OnNewDocument();
    m_document->OnOpenDocument(m_searchListPath);
    if (!m_document->LoadWasIncomplete())
        return;
    if (!force) {
        Failure(QStringLiteral("not every search or result could be read from the storage files, so nothing was "
                               "changed; --force saves what was read, keeping the files as they were beside it"));
        m_ready = false;
        return;
    }
    std::string kept;
    m_ready = m_document->KeepUnreadFiles(kept);
    Failure(QString::fromStdString(kept));
}

CQueryItem* CliDocument::Find(const QString& argument)
{
    const std::string name = StoredText(argument);
    for (const auto& search : m_document->GetSearchList()) {
        if (search->Name == name || DisplayText(search->Name) == argument)
            return search.get();
    }
    if (argument.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int position = argument.mid(1).toInt(&ok);
        if (ok && position >= 0 && size_t(position) < m_document->GetSearchList().size())
            return std::next(m_document->GetSearchList().begin(), position)->get();
    }
    Failure(QStringLiteral("no search '%1'; 'brenvale-cli searches' lists them").arg(argument));
    return nullptr;
}

bool CliDocument::SaveAndClose()
{
    if (!m_document->DoFileSave())
        return false;
    m_document->OnCloseDocument();
    return true;
}

bool CliDocument::ForEachRecord(const CQueryItem& search, const std::function<void(const CURLItem&)>& onRecord)
{
    if (!m_streamed) {
        for (const auto& item : search.URLItems)
            onRecord(*item);
        return true;
    }
    if (TextDriverReader::ForEachRecord(m_searchListPath, m_document->GetSearchList(), search, onRecord))
        return true;
    Failure(QStringLiteral("the stored results changed or could not be read while they were listed"));
    return false;
}

int CliDocument::ReadExit() const
{
    if (!m_document->LoadWasIncomplete())
        return CliExit::Ok;
    return Failure(QStringLiteral("not every search or result could be read from the storage files; the output "
                                  "holds only what was read"));
}
