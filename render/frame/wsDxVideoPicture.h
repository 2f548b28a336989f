#pragma once
// What the renderer draws of a playing video: one texture with the fractions
// of it the picture uses, or six 256 x 256 tiles (three columns, two rows,
// row 0 first). The video player lies above the renderer and installs itself
// here; without one nothing is drawn. Main thread only.
class d3dTexture;

class wsDxVideoPicture
{
public:
    static constexpr int kTiles = 6;

    virtual ~wsDxVideoPicture() = default;

    // True while a video plays into textures.
    virtual bool isPlaying() const = 0;
    // Brings the textures up to the latest frame; called before they are drawn.
    virtual void prepareTextures() = 0;
    virtual bool isTiled() const = 0;
    // The index-th texture (0 the single one), or null.
    virtual d3dTexture* texture(int index) const = 0;
    virtual float usedWidth() const = 0;  // [0, 1] of the single texture
    virtual float usedHeight() const = 0; // [0, 1]

    // Not owned; null removes it.
    static void install(wsDxVideoPicture* picture);
    static wsDxVideoPicture* installed();
};
