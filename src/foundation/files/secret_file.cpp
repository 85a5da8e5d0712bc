// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/secret_file.h"

#include "foundation/files/file_io.h"
#include "foundation/json/json.h"

namespace nimbrel {

namespace {

// Keeps named secrets as text members of one JSON object in a file, which is read afresh on each
// call. A write loads the object, changes one name and replaces the whole file; a file that is
// missing or holds no JSON object counts as having no secrets.
JsonObject secrets_in(const std::filesystem::path& file) {
    const std::optional<std::string> text = read_file(file);
    if (!text) return {};
    try {
        Json doc = parse_json(*text);
        if (doc.is_object()) return std::move(doc.as_object());
    } catch (const JsonParseError&) {
    }
    return {};
}

}  // namespace

std::optional<std::string> SecretFile::read(std::string_view name) const {
    const JsonObject secrets = secrets_in(file_);
    const Json* value = secrets.find(name);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->as_string();
}

std::string SecretFile::write(std::string_view name, const std::string& value) const {
    JsonObject secrets = secrets_in(file_);
    JsonObject kept;
    for (const auto& [key, v] : secrets)
        if (key != name) kept.set(key, v);
    // The name was left out of the copy above, so an empty value deletes it and another value puts
    // it back.
    if (!value.empty()) kept.set(std::string(name), Json(value));
    // Replaced, never followed through a link, and made for this user alone.
    return replace_file(file_, write_json(Json(std::move(kept)), KeyOrder::Held), {},
                        Links::Replace, NewFile::Private);
}

std::string masked(std::string_view secret) {
    if (secret.empty()) return {};
    constexpr std::size_t SHOWN = 4;
    std::string text;
    // A secret of four bytes or fewer is hidden whole; "abcdef" becomes two bullets and "cdef".
    const std::size_t hidden = secret.size() > SHOWN ? secret.size() - SHOWN : secret.size();
    for (std::size_t i = 0; i < hidden; ++i) text += "\u2022";
    text.append(secret.substr(hidden));
    return text;
}

}  // namespace nimbrel
