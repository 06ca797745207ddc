// Mounts the input as a package and reads every mounted entry through its
// stream: whole, in pieces, and after positioning from each origin. Checks
// that reads never pass an entry's end and positions stay inside it.
#include "gfx/lumora/cPackageFile.h"
#include "gfx/lumora/cPackageStream.h"
#include "gfx/lumora/cResourceManager.h"

#include "FuzzScratchFile.h"

#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadEntry(Qorv::IO::IStream& stream)
{
    const uint32_t size = stream.GetSize();
    std::vector<uint8_t> buffer(size + 1);
    stream.SetPosition(0);
    Check(stream.Read(buffer.data(), size) == size);
    Check(stream.Read(buffer.data(), 1) == 0);
    Check(stream.GetPosition() == int32_t(size));
    for (int origin = 0; origin < 3; ++origin) {
        if (stream.SetPosition(int32_t(size / 2), Qorv::IO::PositionType(origin))) {
            const int32_t position = stream.GetPosition();
            Check(position >= 0 && uint32_t(position) <= size);
            Check(
                stream.Read(buffer.data(), size - uint32_t(position)) == size - uint32_t(position));
        }
    }
    Check(!stream.SetPosition(int32_t(size) + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20 || !FuzzSupport::WriteScratchFile("data.pak", data, size))
        return 0;
    Lumora::cResourceManager::CreateInstance(FuzzSupport::ScratchFolder().c_str());
    std::vector<Lumora::cPathTreeNode> tree(1);
    auto* package = new Lumora::cPackageFile("", "data.pak");
    package->AddRef();
    package->ReadPackage(tree);
    for (Lumora::cPathTreeNode& node : tree) {
        if (node.stream)
            ReadEntry(*node.stream);
    }
    for (Lumora::cPathTreeNode& node : tree) {
        if (node.stream)
            node.stream->Release();
    }
    package->Release();
    Lumora::cResourceManager::DeleteInstance();
    return 0;
}
