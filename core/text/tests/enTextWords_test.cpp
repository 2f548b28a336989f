#include "core/text/enTextWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Every length around the one- and two-word boundaries, with the byte found
// at every place or nowhere, inside a buffer that ends where the text does,
// so that a read past the text is caught by the sanitiser.
TEST(enTextWords, FindByteFindsTheFirstOfItsBytesOnly)
{
    for (std::size_t count = 0; count <= 40; ++count)
    {
        for (std::size_t at = 0; at <= count; ++at)
        {
            SCOPED_TRACE(testing::Message() << "count " << count << ", at " << at);
            std::string text(count, 'x');
            if (at < count)
            {
                text[at] = '\n';
                if (at + 2 < count)
                    text[at + 2] = '\n';
            }
            // No slack past the text but its own zero.
            const auto bytes = std::make_unique<char[]>(count + 1);
            std::memcpy(bytes.get(), text.c_str(), count + 1);
            const char* found = enTextWords::findByte(bytes.get(), count, '\n');
            EXPECT_EQ(found, at < count ? bytes.get() + at : nullptr);
        }
    }
}

TEST(enTextWords, CopyBytesCopiesExactlyThem)
{
    std::string source;
    for (int i = 0; i < 40; ++i)
        source += static_cast<char>('a' + i % 26);
    for (std::size_t count = 0; count <= 40; ++count)
    {
        SCOPED_TRACE(count);
        std::string target(48, '.');
        char* const end = enTextWords::copyBytes(target.data() + 1, source.data(), count);
        EXPECT_EQ(end, target.data() + 1 + count);
        EXPECT_EQ(target, "." + source.substr(0, count) + std::string(47 - count, '.'));
    }
}
}
