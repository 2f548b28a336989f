#pragma once
// What the demo's races show besides the stage: the race view's cameras and
// the graphics options that switch the cars' effects on (particles, tyre
// tracks, projected shadows) with the particle types those effects name.

#include "core/geometry/geF3v.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

class enBroker;
class enEgg;
class gaCameraManagerParams;
struct gaTyreParams;

// Three chase cameras (near, far, high) and two car-mounted ones (bonnet,
// nose): five views F1 steps through, each a distinct picture.
std::unique_ptr<gaCameraManagerParams> makeRaceCameraSetup();

// Puts the camera set-up under "Camera/Setup" and "Camera/SplitSetup".
void writeRaceCameras(enBroker& broker);

// The effects' switches as the graphics options page keeps them, flagged as
// options by the caller: every quality on and the tyre-track budget set.
void writeRaceEffectOptions(enBroker& values);

// A surface a demo tyre set is made for (its set's name) and the tyres'
// peak grip there, as a part of the load.
struct RaceTyreGrip
{
    std::string_view surface;
    float peak;
};
// Every such surface, tarmac first.
std::span<const RaceTyreGrip> raceTyreGrips();

// The tyres of every demo car on a surface (its tyre set's name, such as
// "gravel"): a rally tyre's grip there, 1.3 g at most, on tarmac, and a
// tyre's own stiffness past the bump stop (a real tyre's, about 150 kN/m),
// so a car that dives hard on its brakes rests on its tyres instead of
// sinking its wheels into the ground. An unknown surface gets tarmac's.
gaTyreParams raceTyreParams(std::string_view surface);

// The stage's landscape egg takes the cars' shadows and tyre tracks: its
// slots 0 and 1 boot its shadow and track roles.
void addLandscapeEffectBoots(enEgg& landscape);

// The replay's track cameras: the marker list "Cameras", a post beside every
// other marker of the stage's "RaceLine" (placed first), on alternate sides
// of the road and above it.
void placeTrackCameras();

// The particle types the cars' wheels ask for (dust, stones, grass, mud,
// water, tyre smoke), added to the particle table for the game file.
void addRaceParticleTypes();

// Every surface of the broker's surface table gets a tyre-track texture:
// earth-brown ruts on loose ground, dark rubber elsewhere.
void addSurfaceTrackTextures();

// The particle, track and shadow textures under the folder's "DataGX/".
bool writeRaceEffectTextures(const std::string& root);

// A car's "Car" model: the body box between the corners with a cabin on top,
// its four windows the switches "screenrear", "screenfront", "screenleft" and
// "screenright" (1 whole, 2 smashed) and its rear lamps the switch "blight"
// (1 off, 2 on).
bool writeLitCarModel(const std::string& path, const geF3v& low, const geF3v& high, const float (&body)[3]);
// The menus' "complete" car model in the box between the corners (its floor
// the ground): body, cabin, windows, lit lamps and four wheels.
bool writeMenuCarModel(const std::string& path, const geF3v& low, const geF3v& high, const float (&body)[3]);
