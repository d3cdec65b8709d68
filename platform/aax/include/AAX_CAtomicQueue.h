#pragma once
// Fixed-capacity queue of pointers between threads. Any number of threads may push; one thread
// pops and peeks. No operation takes a lock or allocates, so both ends may run on a real-time
// thread.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "AAX_IContainer.h"
#include "nonblocking.h"

template <typename T, size_t S>
class AAX_CAtomicQueue
{
    static_assert(S > 0, "a queue holds at least one item");

public:
    static constexpr size_t template_size = S;

    AAX_CAtomicQueue()
    {
        for (size_t i = 0; i < S; ++i)
        {
            mCells[i].mSequence.store(i, std::memory_order_relaxed);
            mCells[i].mItem.store(nullptr, std::memory_order_relaxed);
        }
    }
    AAX_CAtomicQueue(const AAX_CAtomicQueue&) = delete;
    AAX_CAtomicQueue& operator=(const AAX_CAtomicQueue&) = delete;

    // Success, or eStatus_Overflow when S items are held, or eStatus_Unsupported for null (nothing
    // is queued then).
    AAX_IContainer::EStatus Push(T* inElem) TVX_NONBLOCKING
    {
        if (inElem == nullptr)
            return AAX_IContainer::eStatus_Unsupported;
        uint64_t pos = mPushPos.load(std::memory_order_relaxed);
        for (;;)
        {
            Cell& cell = mCells[pos % S];
            const uint64_t seq = cell.mSequence.load(std::memory_order_acquire);
            const int64_t diff = (int64_t)(seq - pos);
            if (diff == 0)
            {
                // The cell is free for this position: claim the position, then publish the item.
                if (mPushPos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
                {
                    cell.mItem.store(inElem, std::memory_order_relaxed);
                    cell.mSequence.store(pos + 1, std::memory_order_release);
                    return AAX_IContainer::eStatus_Success;
                }
            }
            else if (diff < 0)
            {
                // The cell still holds the item from one lap ago: S items are queued.
                return AAX_IContainer::eStatus_Overflow;
            }
            else
            {
                pos = mPushPos.load(std::memory_order_relaxed);
            }
        }
    }

    // The oldest item, removed; null when empty.
    T* Pop() TVX_NONBLOCKING
    {
        const uint64_t pos = mPopPos.load(std::memory_order_relaxed);
        Cell& cell = mCells[pos % S];
        if (cell.mSequence.load(std::memory_order_acquire) != pos + 1)
            return nullptr;
        T* item = cell.mItem.exchange(nullptr, std::memory_order_relaxed);
        // Hand the cell back to the producers for the next lap.
        cell.mSequence.store(pos + S, std::memory_order_release);
        mPopPos.store(pos + 1, std::memory_order_relaxed);
        return item;
    }

    // The oldest item, left in place; null when empty.
    T* Peek() const TVX_NONBLOCKING
    {
        const uint64_t pos = mPopPos.load(std::memory_order_relaxed);
        const Cell& cell = mCells[pos % S];
        if (cell.mSequence.load(std::memory_order_acquire) != pos + 1)
            return nullptr;
        return cell.mItem.load(std::memory_order_relaxed);
    }

    void Clear()
    {
        while (Pop() != nullptr)
        {
        }
    }

    size_t GetSize() const { return S; }

private:
    struct alignas(16) Cell
    {
        std::atomic<uint64_t> mSequence;
        std::atomic<T*> mItem;
    };
    Cell mCells[S];
    alignas(64) std::atomic<uint64_t> mPushPos{0};
    alignas(64) std::atomic<uint64_t> mPopPos{0};
};
