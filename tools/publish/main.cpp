// tencards-publish: turns a content folder into an update folder for a static web server.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/publish/Publisher.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tencards-publish --content DIR --out DIR [--resources DIR --version N]\n"
    "Compiles and checks the tables of --content (its tables/ and texts/ folders) and writes an\n"
    "update folder to --out (a new or empty folder): the table files and md5_list.txt,\n"
    "version.txt, the resource list Version/ResourceData.bytes.gz and one .gz file for each\n"
    "file below --resources, and with --version N (1 or more) the archive N.zip of those files.\n"
    "Serve the folder with any static web server and run tencards --update URL against it.\n"
    "Nothing is written when something is wrong.\n";

// Options come in name and value pairs in any order, and a repeated one overwrites the earlier
// value. Some fields of `options` may already be set when this returns false, so the caller must
// not use them then.
bool ParseOptions(int argc, char** argv, publish::PublishOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A name with nothing after it, such as a lone --help, is refused here before it is looked
        // at.
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--content") {
            options.content = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--resources") {
            options.resources = value;
        } else if (arg == "--version") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.version);
            // The whole value must be a number that fits an int: "12a" stops at the "a" and is
            // refused, and so is "0". Leaving the option out keeps the default 0, which publishes
            // no archive.
            if (error != std::errc() || end != value.data() + value.size() || options.version < 1)
                return false;
        } else {
            return false;
        }
    }
    return !options.content.empty() && !options.out.empty();
}

}  // namespace

// Exit status 2 means a bad command line, 1 a failed publish and 0 success; the written names go
// to standard output and problems to standard error.
int main(int argc, char** argv) {
    publish::PublishOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    const publish::PublishResult result = publish::Publish(options);
    if (!result.Ok()) {
        for (const std::string& error : result.errors)
            std::cerr << error << '\n';
        std::cerr << "nothing published\n";
        return 1;
    }
    for (const std::string& name : result.written)
        std::cout << "wrote " << options.out << "/" << name << '\n';
    return 0;
}
