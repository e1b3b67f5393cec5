#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/zip_file.h"
#include "foundation/zip_write_file.h"
#include "temp_folder.h"

// An entry of more than 4 GiB keeps its full size and content through our writer and reader
// (it compresses to a few MiB, so the disk holds little).
TEST(ZipLarge, EntryAboveFourGiB) {
  Temp_Folder dir;
  const std::uint64_t size = (std::uint64_t{1} << 32) + 5;
  std::vector<char> block(64 << 20, 'x');
  {
    Zip_Write_File zip(dir.u16("big.zip"), true);
    zip.begin_write_file("big.ifc");
    for (std::uint64_t left = size; left > 0;) {
      const auto n = std::min<std::uint64_t>(left, block.size());
      zip.write_file(block.data(), n);
      left -= n;
    }
    zip.begin_write_file("after.txt");
    zip.write_file("tail", 4);
    zip.close();
  }
  Zip_File zip(dir.u16("big.zip"));
  ASSERT_TRUE(zip.locate("big.ifc"));
  EXPECT_EQ(zip.current_size(), size);
  std::uint64_t total = 0;
  bool all_x = true;
  // Compared with a block of the written content: a byte-by-byte loop in the test's own code
  // would take most of the test's time in the unoptimised sanitizer build.
  const std::vector<char> written(block.size(), 'x');
  for (std::int64_t n; (n = zip.read(block.data(), static_cast<std::int64_t>(block.size()))) > 0;) {
    all_x = all_x && std::memcmp(block.data(), written.data(), static_cast<std::size_t>(n)) == 0;
    total += static_cast<std::uint64_t>(n);
  }
  EXPECT_EQ(total, size);
  EXPECT_TRUE(all_x);
  EXPECT_FALSE(zip.failed());
  std::string tail;
  ASSERT_TRUE(zip.locate("after.txt"));
  EXPECT_TRUE(zip.read_entry(tail, 100));
  EXPECT_EQ(tail, "tail");
}
