#pragma once
// Named command lists that passes record and a render context executes.
//   CommandList& list = CommandListPool::Get("MyPass");
//   list.SetViewProjectionMatrices(view, projection);
//   list.DrawMesh(mesh, matrix, material);          // sub-mesh 0, every shader pass
//   context.ExecuteCommandList(list);
//   CommandListPool::Release(list);
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Mesh;
class Material;

struct SetViewProjectionCommand {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

struct DrawMeshCommand {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 matrix{1.0f};  // object to world
    std::shared_ptr<const Material> material;
    int subMesh = 0;
    int pass = -1;  // a shader pass index, or -1 for every pass
};

using RenderCommand = std::variant<SetViewProjectionCommand, DrawMeshCommand>;

class CommandList {
public:
    explicit CommandList(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string_view name) { _name.assign(name); }  // reuses the pooled list's storage
    // Later draws of this list and of the camera's frame use these matrices.
    void SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& projection);
    // A null mesh or material is ignored with a warning.
    void DrawMesh(std::shared_ptr<const Mesh> mesh, const glm::mat4& matrix,
                  std::shared_ptr<const Material> material, int subMesh = 0, int pass = -1);
    void Clear() { _commands.clear(); }
    const std::vector<RenderCommand>& Commands() const { return _commands; }

private:
    std::string _name;
    std::vector<RenderCommand> _commands;
};

// Reuses command lists across frames so that passes allocate nothing per frame.
class CommandListPool {
public:
    // An empty list with this name, owned by the pool until released.
    static CommandList& Get(std::string_view name);
    // Clears the list and returns it to the pool; a list not from the pool is ignored.
    static void Release(CommandList& list);
    static int InUse();  // lists taken and not yet released
};

}  // namespace platform
