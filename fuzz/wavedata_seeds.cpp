// Writes the WAV reader's seed corpus: the small files of the reader tests' fixture builder.

#include "wav_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    for (const wavfixture::NamedFile& f : wavfixture::seedFiles())
    {
        if (!wavfixture::writeFile(dir + "/" + f.name, f.bytes))
        {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), f.name.c_str());
            return 1;
        }
    }
    return 0;
}
