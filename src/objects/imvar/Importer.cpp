/*
 * Pushes an importer onto the front of the registry list; a null entry is ignored.
 */
#include "objects/imvar/Importer.h"

namespace Qorv::Imvar {

Importer* Importer::mpImports = nullptr;

void AddImportFormat(Importer* importer)
{
    if (importer == nullptr) {
        return;
    }
    importer->next = Importer::mpImports;
    Importer::mpImports = importer;
}

} // namespace Qorv::Imvar
