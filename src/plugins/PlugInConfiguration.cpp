/*
 * Backs the plug-in configuration dialog by editing a TPlugInManager through one current entry
 * name. Commit writes the shown fields into that entry, while AddNew and DeleteCurrent change the
 * list.
 */
#include "plugins/PlugInConfiguration.h"

namespace tarnwick {

std::vector<std::string> TPlugInConfiguration::Names() const {
    std::vector<std::string> names;
    plugIns_.GetNames(names);
    return names;
}

TPlugInFields TPlugInConfiguration::FieldsOf(const std::string& name) const {
    TPlugIn entry;
    if (!plugIns_.GetPlugIn(name, entry))
        return {};
    return {entry.Name, entry.Author, entry.Note, entry.Path};
}

bool TPlugInConfiguration::IsPredefined(const std::string& name) const {
    TPlugIn entry;
    return plugIns_.GetPlugIn(name, entry) && entry.Predefined;
}

std::string TPlugInConfiguration::Commit(const TPlugInFields& fields) {
    if (current_.empty())
        return "";
    if (fields.Name.empty())
        return "Please enter a name.";
    if (fields.Name != current_ && plugIns_.FindPlugIn(fields.Name) != nullptr)
        return "PlugIn with same name already exists.";
    TPlugIn entry;
    plugIns_.GetPlugIn(current_, entry); // keeps Predefined
    entry.Name = fields.Name;
    entry.Author = fields.Author;
    entry.Note = fields.Note;
    entry.Path = fields.Path;
    // When no entry holds current_, the update does nothing and AddPlugIn appends the fields as a
    // new entry; otherwise AddPlugIn just rewrites the node that was updated.
    plugIns_.UpdatePlugIn(current_, entry);
    plugIns_.AddPlugIn(entry);
    current_ = fields.Name;
    return "";
}

std::string TPlugInConfiguration::AddNew() {
    std::string name;
    // With "new 1" and "new 3" taken in any letter case, this yields "new 2".
    for (int n = 1; name.empty(); ++n)
        if (plugIns_.FindPlugIn("new " + std::to_string(n)) == nullptr)
            name = "new " + std::to_string(n);
    plugIns_.AddPlugIn({name, "", "", "", false});
    return name;
}

void TPlugInConfiguration::DeleteCurrent() {
    if (!current_.empty() && !IsPredefined(current_))
        plugIns_.DeletePlugIn(current_);
    current_.clear();
}

} // namespace tarnwick
