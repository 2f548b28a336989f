#pragma once
// The names the scenes written so far give: the picture banks and models
// the media must hold besides those the code names.

#include <set>
#include <string>

// The values of the named parameters in every scene under the folder's
// "DataScene", in name order; "Null" and empty values left out.
std::set<std::string> demoSceneValues(const std::string& root, const std::set<std::string>& names);
