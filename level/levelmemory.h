// What a level's pictures, mask and object arrays take in memory, and how
// much of the machine one level may use: half of its physical memory, or
// half of the memory limit of the process's own cgroup (version 1 or 2, the
// lowest on its way up) where that is lower.
#pragma once

// Bytes of one 8-bit memory bitmap of w x h pixels, its line table included.
unsigned long long bitmap_bytes(unsigned w, unsigned h);
// Bytes play allocates for a level: the level picture, the collision mask
// and the arrays of `records` objects in all.
unsigned long long play_level_bytes(unsigned length, unsigned height, unsigned long records);
// Bytes the editor allocates for a level: its picture and the arrays (each
// with room for 10 more records).
unsigned long long editor_level_bytes(unsigned length, unsigned height, unsigned long records);

// Bytes one level may take on this machine.
unsigned long long level_memory_budget();
// The lowest memory limit of the process's cgroup and those above it,
// version 2 (memory.max) and version 1 (memory.limit_in_bytes), found
// through /proc/self/cgroup and /proc/self/mountinfo; all ones for none.
// Read once, then kept.
unsigned long long cgroup_memory_limit();
// Test seam: read the process's cgroups and the mounts from these files in
// place of /proc/self/cgroup and /proc/self/mountinfo (null: those), and
// read the limit anew.
void set_cgroup_files(const char *cgroup, const char *mountinfo);
// Test seam: a fixed budget in place of the machine's; 0 gives it back.
void set_level_memory_budget(unsigned long long bytes);
// 1 when `bytes` fit within the budget.
int level_fits_memory(unsigned long long bytes);
// Ends the program through equit, naming the size of the level in LevelData
// and the memory it needs, when `bytes` do not fit within the budget.
void check_level_memory(unsigned long long bytes);
