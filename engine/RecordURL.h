#pragma once

#include <cstdint>
#include <string>

// A URL to fetch and the ID of the record it is fetched for, carried together from the queue to
// the downloader's reports: the answer goes back to the record by its ID, and the URL tells the
// answer apart from one meant for a record that has since taken another address or been replaced.
struct RecordURL {
    // No record: a fetch of the pool alone, as the tests of the pool make.
    static constexpr int32_t NoRecord = -1;

    std::string url;
    int32_t recordID = NoRecord;

    bool operator==(const RecordURL&) const = default;
};
