#pragma once
// Which parts of a model the model-node dump writes.

struct moDumpOptions
{
    bool vertices = false;
    bool colours = false;
    bool normals = false;
    bool textureCoordinates = false;
    bool animation = false;
    bool materials = false;
    bool triangles = false;

    static moDumpOptions brief() { return {}; }
    // Everything but the animation and the triangles.
    static moDumpOptions full() { return {true, true, true, true, false, true, false}; }
};
