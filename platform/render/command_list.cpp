/*
 * Records render commands for later execution and recycles the lists that hold them. A list moves
 * from the pool's free side to its taken side in Get, is filled by its user, and goes back cleared
 * in Release. One mutex guards the pool's bookkeeping but not the recording into a list, so a list
 * should be filled by one thread at a time.
 */
#include "platform/render/command_list.h"

#include <algorithm>
#include <mutex>

#include "platform/core/log.h"

namespace platform {

void CommandList::SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& projection) {
    _commands.emplace_back(SetViewProjectionCommand{view, projection});
}

void CommandList::DrawMesh(std::shared_ptr<const Mesh> mesh, const glm::mat4& matrix,
                           std::shared_ptr<const Material> material, int subMesh, int pass) {
    if (!mesh || !material) {
        Log::Warning("CommandList '" + _name + "': DrawMesh without a " +
                     (mesh ? "material" : "mesh") + " is skipped");
        return;
    }
    _commands.emplace_back(DrawMeshCommand{std::move(mesh), matrix, std::move(material), subMesh, pass});
}

namespace {
struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<CommandList>> free;
    std::vector<std::unique_ptr<CommandList>> taken;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

CommandList& CommandListPool::Get(std::string_view name) {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    std::unique_ptr<CommandList> list;
    if (pool.free.empty()) {
        list = std::make_unique<CommandList>();
    } else {
        list = std::move(pool.free.back());
        pool.free.pop_back();
    }
    list->SetName(name);
    // The vectors hold pointers, so their growth never moves a list and the returned reference
    // stays valid.
    pool.taken.push_back(std::move(list));
    return *pool.taken.back();
}

void CommandListPool::Release(CommandList& list) {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    auto it = std::find_if(pool.taken.begin(), pool.taken.end(),
                           [&](const auto& owned) { return owned.get() == &list; });
    // Only taken lists are searched, so releasing the same list twice does nothing the second
    // time, unless Get has handed it out again in between.
    if (it == pool.taken.end()) return;
    (*it)->Clear();
    pool.free.push_back(std::move(*it));
    pool.taken.erase(it);
}

int CommandListPool::InUse() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    return static_cast<int>(pool.taken.size());
}

}  // namespace platform
