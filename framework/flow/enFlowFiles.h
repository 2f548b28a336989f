#pragma once

// The flow files: the speed grid (".sf"), the flow grid (".fl") and the
// direction grid (".sfl"). Each is a 20-byte little-endian header - cell size
// (float), nx, nz (int32), origin x, origin z (float) - then the cells in
// storage order: cell (i, j) at 20 + 4 (i nz + j) as floats (SF, FL) or at
// 20 + i nz + j as bytes (SFL). A grid without a store is written with
// nx = nz = 0 and no cells.
//
// Files are outside input: the header is checked before anything is sized
// (a cell size that is positive and finite, nx and nz not negative, nx x nz
// cells within an int and all in the file). A file that is missing, or whose
// header fails, gives the fallback grid - kFallbackCells x kFallbackCells
// cells of kFallbackCellSize at origin (0, 0), reading 0 (speed cells
// enFlowMap::kBlocked) - and false. The readers log nothing: the callers say
// what failed. The writers save through writeFileSafely (no backup): a failed
// write leaves the previous file, and any failed write gives false.
//
// Paths are full game paths built by the caller; the forms on a byte reader
// and on an open file are the same formats, for the fuzz target, the tests
// and writers of their own.

#include <cstddef>
#include <cstdint>

class enByteReader;
class enFile;
class enFlowDirMap;
class enFlowGrid;
class enFlowMap;

namespace flowFiles
{
inline constexpr std::size_t kHeaderBytes = 20;
inline constexpr int kFallbackCells = 16;
inline constexpr float kFallbackCellSize = 16.0f;
} // namespace flowFiles

bool flowReadFlFile(const char* path, enFlowGrid& grid);
bool flowWriteFlFile(const char* path, const enFlowGrid& grid);
bool flowReadSfFile(const char* path, enFlowMap& speeds);
bool flowWriteSfFile(const char* path, const enFlowMap& speeds);
bool flowReadSflFile(const char* path, enFlowDirMap& directions);
// The direction grid of the flow grid (flowMakeDirections), in the SFL form.
bool flowWriteSflFile(const char* path, const enFlowGrid& grid);

// The same formats read from the reader's position.
bool flowReadFl(enByteReader& bytes, enFlowGrid& grid);
bool flowReadSf(enByteReader& bytes, enFlowMap& speeds);
bool flowReadSfl(enByteReader& bytes, enFlowDirMap& directions);
// The same formats written to an open file.
bool flowWriteFl(enFile& file, const enFlowGrid& grid);
bool flowWriteSf(enFile& file, const enFlowMap& speeds);
bool flowWriteSfl(enFile& file, const enFlowGrid& grid);

// Sizes the direction grid like the flow grid and sets every cell (i, j) to
// the grid's descent at that cell's sample point: what an SFL file holds.
void flowMakeDirections(const enFlowGrid& grid, enFlowDirMap& directions);

// Makes the grid the fallback grid that a missing or refused file gives.
void flowUseFallback(enFlowGrid& grid);
void flowUseFallback(enFlowMap& speeds);
void flowUseFallback(enFlowDirMap& directions);
