#pragma once

#include "engine/CDownloadFilter.h"
#include "engine/CPageResult.h"
#include "engine/PageTextDecoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns one downloaded page into its links, title, meta keywords and meta description. It works on
// the raw text with substring searches after lower-casing the tags and normalising white space,
// and it holds the download filter that every resolved link must pass. Every step is linear in the
// page size: each search goes on from where the last one stopped instead of starting again, and one
// pass copies and normalises the page. Its working memory is the page's copy and a bit a byte, whatever the page holds.
//
// A copy shares the filter with its original, so copying a configured parser is cheap; configuring
// one of them gives it a filter of its own, and the others go on with the old one. So a crawl's
// workers each parse with a copy while the original may be configured again.
class CPageParser
{
public:
    // Bits of the extraction mask.
    static constexpr int32_t MaskAll = 1;
    static constexpr int32_t MaskLinks = 2;
    static constexpr int32_t MaskTitle = 16;
    static constexpr int32_t MaskMeta = 32;
    // The addresses of images, scripts and style sheets, for checking; not part of MaskAll.
    static constexpr int32_t MaskResources = 64;
    // The mask of the first configuration, and the one every crawl sets.
    static constexpr int32_t InitialMask = MaskAll;
    static constexpr int32_t CrawlMask = MaskLinks | MaskTitle | MaskMeta;

    struct Configuration {
        std::string IncludeText; // lower-cased
        std::string SkipText;    // lower-cased
        std::string ExcludeText; // lower-cased
        int32_t ExtractionMask = 0;
        bool HttpsPages = false; // https links are followed: the include entry "http:" admits them too
    };

    void Configure(const std::string& includeText, const std::string& skipText, const std::string& excludeText,
                   int32_t extractionMask, bool httpsPages = false);
    // The texts as Configure keeps them.
    static Configuration MakeConfiguration(std::string includeText, std::string skipText, std::string excludeText,
                                           int32_t extractionMask, bool httpsPages);
    // Building the filter is the one slow step of configuring with a long list. Split in two, it can
    // run on another thread: BuildFilter makes the filter of a configuration's lists, and Configure
    // takes the configuration with that filter.
    static std::shared_ptr<const CDownloadFilter> BuildFilter(const Configuration& configuration);
    void Configure(Configuration configuration, std::shared_ptr<const CDownloadFilter> filter);
    // Configure with the texts made into a configuration.
    void Configure(Configuration configuration);
    // Whether two configurations have the same lists, so the same filter.
    static bool SameLists(const Configuration& a, const Configuration& b);
    // Whether configuring for configuration keeps the filter the parser has.
    bool HasFilterFor(const Configuration& configuration) const { return SameLists(configuration, m_configuration); }
    const Configuration& GetConfiguration() const { return m_configuration; }
    // Whether other was configured by the same Configure call as this parser (one is a copy of the
    // other, made after it), so that both parse alike.
    bool ConfiguredAs(const CPageParser& other) const
    {
        return m_filter == other.m_filter && m_configuration.ExtractionMask == other.m_configuration.ExtractionMask;
    }

    // Parses the page (up to its first zero byte) found at baseURL, the address it was finally
    // fetched from, into result. A <base href> in the page replaces baseURL for its links. Fields whose mask
    // bit is not set are left as they were. The texts come out in UTF-8, read in the charset that
    // contentType (the answer's Content-Type header, if any) names, else a byte-order mark, else
    // the page's first <meta> that names one; else UTF-8 when the page is valid UTF-8, else
    // windows-1252. Returns 0.
    int Parse(std::string_view page, CPageResult& result, const std::string& baseURL,
              std::string_view contentType = {});

    bool AcceptLink(const std::string& link) const { return m_filter->AcceptLink(link); }
    LinkVerdict ExplainLink(const std::string& link) const { return m_filter->Explain(link); }

    // The value of attribute name in tag, read as the parser reads it; nullopt when missing.
    static std::optional<std::string> GetAttribute(std::string_view tag, std::string_view name);
    // The address a <base> tag gives, decoded and trimmed; nullopt when it gives none.
    static std::optional<std::string> BaseHref(std::string_view tag);

private:
    void Normalise(std::string_view page);
    template <typename Take> void ForEachMetaTag(Take take) const;
    void ChooseCharset(std::string_view contentType);
    std::string LinkBase(const std::string& pageURL) const;
    void ExtractLinks(const std::string& baseURL);
    std::optional<CPageLink> ExtractLink(std::string_view anchor, const std::string& baseURL);
    void ExtractResources(const std::string& baseURL);
    // The address attribute of one tag, resolved; nullopt when it has none or the filter refuses it.
    std::optional<std::string> ResourceAddress(std::string_view tag, std::string_view attribute,
                                               const std::string& baseURL);
    static std::optional<std::string_view> FindAttribute(std::string_view tag, std::string_view name);
    void ExtractTitle();
    void ExtractMeta();

    std::string m_strPage;                  // working copy of the last page
    std::vector<std::uint64_t> m_tagStarts; // a bit for each of its bytes that is a '<'
    std::string m_address;                  // the link being extracted, reused from link to link
    std::string m_text;                     // its visible text, likewise
    PageTextDecoder m_textDecoder;          // reads the texts in the last page's charset
    std::shared_ptr<const CDownloadFilter> m_filter = std::make_shared<const CDownloadFilter>();
    CPageResult* m_pResult = nullptr;
    Configuration m_configuration;
};
