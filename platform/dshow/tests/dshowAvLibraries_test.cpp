// FFmpeg's libraries, opened at the first call: a function the media code
// calls is found in them (not in this program, which does not link them),
// and a name they do not have gives nothing.
#include "platform/dshow/dshowAvLibraries.h"

#include <gtest/gtest.h>

#include <string>

#include <dlfcn.h>

TEST(dshowAvLibrariesTest, TheMediaCodesFunctionsComeFromTheOpenedLibraries)
{
    void* openInput = dshowAvLibraries::find("avformat_open_input");
    ASSERT_NE(openInput, nullptr) << dshowAvLibraries::failure();
    EXPECT_TRUE(dshowAvLibraries::opened());
    EXPECT_TRUE(dshowAvLibraries::failure().empty());
    // Not linked: the name does not reach the real function from the program.
    EXPECT_NE(openInput, ::dlsym(RTLD_DEFAULT, "avformat_open_input"));
    Dl_info where{};
    ASSERT_NE(::dladdr(openInput, &where), 0);
    EXPECT_NE(std::string(where.dli_fname).find("libavformat"), std::string::npos) << where.dli_fname;
    // One from each of the other libraries.
    for (const char* name : {"avcodec_send_packet", "av_frame_alloc", "swr_convert", "sws_scale"})
        EXPECT_NE(dshowAvLibraries::find(name), nullptr) << name;
    EXPECT_EQ(dshowAvLibraries::find("korlan_no_such_function"), nullptr);
}
