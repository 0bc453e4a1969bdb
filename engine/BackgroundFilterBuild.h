#pragma once

#include "engine/CPageParser.h"

#include <future>
#include <memory>

// Builds the download filter of a parser's next configuration on a thread of its own, so that a
// long list does not hold up the user-interface thread at start-up or after the settings. The
// parser gets the configuration and its filter when its owner needs them (Finish), waiting for
// the build when it has not ended; until then the parser keeps what it had. Destroying this waits
// for a build that still runs (the future of std::async does).
class BackgroundFilterBuild
{
public:
    // Makes configuration the parser's next one. Lists the parser already has, or that are being
    // built, need no build: the parser or the build takes the configuration at once. A build of
    // other lists that still runs is waited for and dropped.
    void Start(CPageParser& parser, CPageParser::Configuration configuration);
    bool Pending() const { return m_filter.valid(); }
    // The configuration the parser has, or will have once a pending build is finished.
    const CPageParser::Configuration& Next(const CPageParser& parser) const;
    // Hands the pending configuration and its filter to the parser, waiting for the build; nothing
    // when none is pending.
    void Finish(CPageParser& parser);

private:
    // Shared with the build, which reads its lists.
    std::shared_ptr<const CPageParser::Configuration> m_configuration;
    std::future<std::shared_ptr<const CDownloadFilter>> m_filter;
};
