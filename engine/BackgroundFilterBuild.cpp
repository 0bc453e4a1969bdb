/*
 * Moves a configuration into a parser, at once or by way of a filter built on another thread. The
 * future and m_configuration are set and emptied together, and a valid future is what marks a
 * build as pending. No lock guards them, so the calls must come from one thread.
 */
#include "engine/BackgroundFilterBuild.h"

#include <system_error>

void BackgroundFilterBuild::Start(CPageParser& parser, CPageParser::Configuration configuration)
{
    if (Pending()) {
        if (CPageParser::SameLists(*m_configuration, configuration)) {
            // The running build holds its own pointer to the old configuration, so replacing this
            // one does not disturb it.
            m_configuration = std::make_shared<const CPageParser::Configuration>(std::move(configuration));
            return;
        }
        m_filter.wait();
        m_filter = {};
        m_configuration.reset();
    }
    if (parser.HasFilterFor(configuration)) {
        parser.Configure(std::move(configuration));
        return;
    }
    auto next = std::make_shared<const CPageParser::Configuration>(std::move(configuration));
    try {
        m_filter = std::async(std::launch::async, [next] { return CPageParser::BuildFilter(*next); });
        // Moved only once the thread has started: if std::async throws, next is still whole for
        // the handler and nothing is left pending.
        m_configuration = std::move(next);
    } catch (const std::system_error&) {
        // No thread to be had: built here, as before.
        parser.Configure(*next);
    }
}

const CPageParser::Configuration& BackgroundFilterBuild::Next(const CPageParser& parser) const
{
    return Pending() ? *m_configuration : parser.GetConfiguration();
}

void BackgroundFilterBuild::Finish(CPageParser& parser)
{
    if (!Pending())
        return;
    // get() empties the future, so Pending() is false from here on.
    std::shared_ptr<const CDownloadFilter> filter = m_filter.get();
    parser.Configure(*m_configuration, std::move(filter));
    m_configuration.reset();
}
