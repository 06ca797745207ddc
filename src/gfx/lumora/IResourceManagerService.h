#pragma once
// The 2-D framework's file service: mounts packages and opens files by path.

#include "files/io/IStream.h"

namespace Lumora {

class IResourceManagerService {
public:
    virtual ~IResourceManagerService() = default;
    // Mounts package `name` from `folder`; 1 when it was mounted, 0 when not.
    virtual int Load(char* folder, char* name) = 0;
    // A stream at the start of the file, owned by the service, or null.
    virtual Qorv::IO::IStream* getVFile(char* path) = 0;
    virtual Qorv::IO::IStream* getVFile(char* folder, char* name) = 0;
};

} // namespace Lumora
