#include "cli/CliDocument.h"

#include "platform/DisplayText.h"
#include "store/StorageFormat.h"

CliDocument::CliDocument(CliContext& context)
    : m_document(std::make_unique<CBrenvaleDoc>(context.prompter, context.settings, context.dataDir))
{
    m_document->OnNewDocument();
    m_document->OnOpenDocument(context.dataDir + StorageFormat::SearchListName);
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
