/*
 * Gives each test a module built from the linked entry points, its described collection and the
 * Orvanel effect, plus helpers to create instances with a chosen probe setup and render one buffer
 * set. make stores the setup before creating, then takes ProbeEffect::last(), so each probe is
 * read right after its own instance is created.
 */
#pragma once
// The stand-in AAX host over the binding linked into the test, with the probe effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AAXHost.h"
#include "aax_probe_setup.h"

// Non-interleaved buffers with channel pointer arrays; outputs start at a sentinel value.
struct Buffers
{
    static constexpr float kSentinel = 7.0f;
    Buffers(int inputs, int outputs, int frameCount)
        : frames(frameCount)
    {
        in.assign((size_t)inputs, std::vector<float>((size_t)frames));
        out.assign((size_t)outputs, std::vector<float>((size_t)frames, kSentinel));
        for (int c = 0; c < inputs; ++c)
            for (int i = 0; i < frames; ++i)
                in[(size_t)c][(size_t)i] = (float)((i % 16) - 8) / 10.0f * (c == 0 ? 1.0f : -0.5f);
        // Pointers are taken after every vector has its final size, so none moves afterwards.
        for (auto& channel : in)
            inPtr.push_back(channel.data());
        for (auto& channel : out)
            outPtr.push_back(channel.data());
    }
    int frames;
    std::vector<std::vector<float>> in, out;
    std::vector<const float*> inPtr;
    std::vector<float*> outPtr;
};

class AaxHostTest : public ::testing::Test
{
protected:
    // Component indexes for make.
    static constexpr size_t kMono = 0, kStereo = 1;

    void SetUp() override
    {
        module = aaxhost::Module::fromEntryPoints(AAX_Startup, AAX_Describe, AAX_Shutdown);
        ASSERT_EQ(AAX_SUCCESS, module->describe(collection));
        effect = collection.findEffect("tavrix.Orvanel");
        ASSERT_NE(nullptr, effect);
    }

    aaxhost::Instance& make(size_t component, const ProbeSetup& config = aaxprobe::orvanelShape(),
                            const aaxhost::InstanceOptions& options = {})
    {
        ProbeEffect::next() = config;
        std::string error;
        instances.push_back(aaxhost::Instance::create(*effect, component, options, error));
        // A failed creation is reported with the host's error text.
        EXPECT_NE(nullptr, instances.back()) << error;
        probes.push_back(ProbeEffect::last());
        return *instances.back();
    }
    ProbeEffect& probe(size_t i = 0) { return *probes.at(i); }

    static void render(aaxhost::Instance& instance, Buffers& buffers)
    {
        instance.setAudio(buffers.inPtr.data(), buffers.outPtr.data(), buffers.frames);
        // A one-instance list; the test stops if rendering reports failure.
        aaxhost::Instance* list[] = {&instance};
        ASSERT_TRUE(aaxhost::renderInstances(list, 1));
    }

    aaxhost::HostServices& reports() { return module->hostServices(); }

    std::unique_ptr<aaxhost::Module> module;
    aaxhost::Collection collection;
    const aaxhost::EffectDescriptor* effect = nullptr;
    std::vector<std::unique_ptr<aaxhost::Instance>> instances;
    std::vector<ProbeEffect*> probes;
};
