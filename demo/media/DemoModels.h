#pragma once
// The models the media writes: the cups' trophies, and a plain box for any
// model a scene names that nothing else wrote.

#include <string>

// The scenes, and the stages' and cars' models, must be written before.
bool writeDemoModels(const std::string& root);
