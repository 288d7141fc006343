#pragma once

#include <optional>
#include <string>
#include <vector>

namespace publish {

struct PublishOptions {
    // The content folder: its tables/ and texts/ sources.
    std::string content;
    // Files delivered as resource files, by their path below this folder; empty for none.
    std::string resources;
    // The resource version; 0 publishes no version archive.
    int version = 0;
    // The update folder to write.
    std::string out;
};

struct PublishResult {
    // Every problem found; nothing is written when there is one.
    std::vector<std::string> errors;
    // The files written, relative to the update folder, in order.
    std::vector<std::string> written;

    bool Ok() const { return errors.empty(); }
};

// Turns a content folder into an update folder any static web server can serve: the three
// table files and "md5_list.txt", "version.txt", the resource list
// "Version/ResourceData.bytes.gz" with one ".gz" file per resource, and with a version the
// archive "<version>.zip" of the resources. Tables are compiled and checked as the table
// compiler does, and every name must pass the game's install gate, so the game accepts what
// is published. The folder is filled in a temporary folder beside it and renamed into place.
PublishResult Publish(const PublishOptions& options);

}  // namespace publish
