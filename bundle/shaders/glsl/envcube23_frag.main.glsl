    // the maps are declared only; Environment reads them
