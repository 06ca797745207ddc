#pragma once
// The model builder's readable source (JSON) to a model. See main.cpp for
// the format.

#include "ModelSource.h"

#include <json/json.h>

#include <string>

namespace ModelTool {

class SourceReader {
public:
    // `baseDirectory` is where relative OBJ paths are looked up. False with
    // error() set on the first mistake, named by where it is.
    bool read(const Json::Value& source, const std::string& baseDirectory, Model& model);
    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& where, const std::string& what);
    bool readTextures(const Json::Value& list);
    bool readMaterials(const Json::Value& list);
    bool readPass(const Json::Value& v, const std::string& where, MaterialPass& pass);
    bool readNodes(const Json::Value& list);
    bool readMesh(const Json::Value& v, const std::string& where, Mesh& mesh);
    bool readSkins(const Json::Value& list);
    bool readAnimations(const Json::Value& list);
    bool linkParents(const Json::Value& list);
    // The node of a name, with its link id made non-zero; null when unknown.
    Node* linkedNode(const std::string& name);
    Mat4 worldMatrix(const Node& node) const;

    Model* m_pModel = nullptr;
    std::string m_base;
    std::string m_error;
};

// Per-vertex normals averaged over the faces around each vertex (weighted by
// face area); tangents along increasing u, square to the normals.
void ComputeNormals(Mesh& mesh);
bool ComputeTangents(Mesh& mesh);

} // namespace ModelTool
