/*
 * Two stateless switches over the format numbers: one gives an element's size in bytes, the other
 * picks out the depth formats.
 */
#include "platform/d3d8/d3dFormat.h"

std::uint32_t d3dFormatBytes(d3dFormat format)
{
    switch (format)
    {
    case d3dFormat::A8R8G8B8:
    case d3dFormat::X8R8G8B8:
    case d3dFormat::D32:
    case d3dFormat::D24S8:
    case d3dFormat::D24X8:
    case d3dFormat::D24X4S4:
    case d3dFormat::Index32:
        return 4;
    case d3dFormat::R8G8B8:
        return 3;
    case d3dFormat::R5G6B5:
    case d3dFormat::X1R5G5B5:
    case d3dFormat::A1R5G5B5:
    case d3dFormat::A4R4G4B4:
    case d3dFormat::A8R3G3B2:
    case d3dFormat::X4R4G4B4:
    case d3dFormat::D16Lockable:
    case d3dFormat::D15S1:
    case d3dFormat::D16:
    case d3dFormat::Index16:
        return 2;
    case d3dFormat::R3G3B2:
    case d3dFormat::A8:
        return 1;
    case d3dFormat::Unknown:
    case d3dFormat::VertexData:
        return 0;
    }
    // Reached only by numbers outside the enumeration, since each named format has a case above.
    return 0;
}

bool d3dIsDepthFormat(d3dFormat format)
{
    switch (format)
    {
    case d3dFormat::D16Lockable:
    case d3dFormat::D32:
    case d3dFormat::D15S1:
    case d3dFormat::D24S8:
    case d3dFormat::D24X8:
    case d3dFormat::D24X4S4:
    case d3dFormat::D16:
        return true;
    // Colour, index and vertex formats land here, so a new depth format has to be listed above or
    // it counts as non-depth.
    default:
        return false;
    }
}
