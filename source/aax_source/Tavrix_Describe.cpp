/*
 * Describes the Orvanel effect to an AAX host: one effect with a mono and a stereo native
 * component, the parameter and GUI factory procs, and two meters of type CLGain.
 * GetEffectDescriptions is the entry point and builds one effect descriptor through
 * GetTavrixPlugInDescription. That function calls DescribeAlgComponent once per stem, and
 * DescribeAlgComponent registers the render callback and the context fields. The meters declared
 * on the context and those described on the effect both take their IDs from cTVX_MeterID, so the
 * two lists stay in step.
 */
#include "Tavrix_Describe.h"

#include "AAX_CHostServices.h"
#include "AAX_Callbacks.h"
#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "Tavrix_GUI.h"
#include "Tavrix_Parameters.h"

namespace
{

// Packs four characters into one type ID, with the first character in the top byte. Each character
// is cast to uint8_t first, so a char above 127 cannot sign-extend into the higher bytes. The
// terminating null at index 4 is not read.
constexpr AAX_CTypeID FourCharCode(const char (&code)[5])
{
    return (static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[0])) << 24) |
           (static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[1])) << 16) |
           (static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[2])) << 8) |
           static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[3]));
}

// These IDs go into each component's property map. Mono and stereo need distinct native plug-in
// IDs because both components sit on the same effect.
const AAX_CTypeID cTavrix_ManufacturerID = FourCharCode("QQQQ");
const AAX_CTypeID cTavrix_ProductID = FourCharCode("ORVL");
const AAX_CTypeID cTavrix_PlugInID_Mono = FourCharCode("TvMN");
const AAX_CTypeID cTavrix_PlugInID_Stereo = FourCharCode("TvST");
// Index-matched with cTVX_MeterID: entry m names the meter whose ID is cTVX_MeterID[m].
const char* const cTVX_MeterNames[2] = {"GRLeft", "GRRight"};
// Named here: outside this namespace FourCharCode is also the platform's type name.
const AAX_CTypeID cTVX_MeterLeft = FourCharCode("grML");
const AAX_CTypeID cTVX_MeterRight = FourCharCode("grMR");

// Registers the render callback for contexts of type TavrixAlgorithmStruct.
AAX_Result AddProcessProc_Native(AAX_IComponentDescriptor& outDesc, AAX_IPropertyMap* inProperties)
{
    // The typed wrapper lets the host call StaticRenderAudio with an array of
    // TavrixAlgorithmStruct pointers. The null arguments leave the optional procedures unset.
    return outDesc.AddProcessProc_Native(
        &AAX_TypedProcessProc<TavrixAlgorithmStruct, &Tavrix_Parameters::StaticRenderAudio>,
        inProperties, nullptr, nullptr, nullptr);
}

// Declares the fields of TavrixAlgorithmStruct.
AAX_Result StaticDescribe(AAX_IComponentDescriptor& outDesc)
{
    // Each Add call's result is ORed in, so err stays AAX_SUCCESS (zero) only when every call
    // returned zero.
    AAX_Result err = AAX_SUCCESS;
    err |= outDesc.AddAudioIn(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mInputs));
    err |= outDesc.AddAudioOut(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mOutputs));
    err |= outDesc.AddAudioBufferLength(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mBufferLength));
    err |= outDesc.AddMIDINode(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mMIDIInNode),
                               AAX_eMIDINodeType_LocalInput, "Orvanel MIDI In", 0xffff);
    err |= outDesc.AddMIDINode(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mTransportNode),
                               AAX_eMIDINodeType_Transport, "Transport", 0xffff);
    err |=
        outDesc.AddPrivateData(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mPrivateData),
                               sizeof(tavrixPrivateData), AAX_ePrivateDataOptions_DefaultOptions);
    // Carries the one int64_t state number that Tavrix_Parameters::GenerateCoefficients posts on
    // every call; the render thread compares it against queued snapshots.
    err |= outDesc.AddDataInPort(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mStateNumber),
                                 sizeof(int64_t), AAX_eDataInPortType_Buffered);
    // Two meters, matching the two entries of cTVX_MeterID and the two descriptions added in
    // GetTavrixPlugInDescription.
    err |= outDesc.AddMeters(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mMeters), cTVX_MeterID, 2);
    AAX_ASSERT(err == AAX_SUCCESS);
    return err;
}

} // namespace

// Defined outside the anonymous namespace so that the extern declaration in the header refers to
// it.
const AAX_CTypeID cTVX_MeterID[2] = {cTVX_MeterLeft, cTVX_MeterRight};

// Fills one component descriptor for a mono or stereo stem: input and output use the same format,
// bypass is allowed, and the native plug-in ID depends on the stem. Any other format returns after
// the shared properties, before a render callback or fields are registered.
void DescribeAlgComponent(AAX_EStemFormat inStemFormat, AAX_IComponentDescriptor& outDesc)
{
    AAX_ASSERT(inStemFormat == AAX_eStemFormat_Mono || inStemFormat == AAX_eStemFormat_Stereo);
    // On a null map nothing at all is described for this component.
    AAX_IPropertyMap* const properties = outDesc.NewPropertyMap();
    AAX_ASSERT(properties);
    if (!properties)
        return;
    properties->AddProperty(AAX_eProperty_ManufacturerID,
                            static_cast<AAX_CPropertyValue>(cTavrix_ManufacturerID));
    properties->AddProperty(AAX_eProperty_ProductID,
                            static_cast<AAX_CPropertyValue>(cTavrix_ProductID));
    properties->AddProperty(AAX_eProperty_InputStemFormat, inStemFormat);
    properties->AddProperty(AAX_eProperty_OutputStemFormat, inStemFormat);
    properties->AddProperty(AAX_eProperty_CanBypass, 1);
    if (inStemFormat == AAX_eStemFormat_Mono)
        properties->AddProperty(AAX_eProperty_PlugInID_Native,
                                static_cast<AAX_CPropertyValue>(cTavrix_PlugInID_Mono));
    else if (inStemFormat == AAX_eStemFormat_Stereo)
        properties->AddProperty(AAX_eProperty_PlugInID_Native,
                                static_cast<AAX_CPropertyValue>(cTavrix_PlugInID_Stereo));
    else
        return;
    // Registered only after the property map is complete, because the map is handed over with the
    // process proc.
    AddProcessProc_Native(outDesc, properties);
    const AAX_Result err = StaticDescribe(outDesc);
    AAX_ASSERT(err == AAX_SUCCESS);
}

// Builds the whole effect: names, category, one component per stem, the two factory procs and the
// two meter descriptions. Once the component descriptor exists it returns AAX_SUCCESS; failures of
// the later calls only trip assertions.
AAX_Result GetTavrixPlugInDescription(AAX_IEffectDescriptor& outDescriptor)
{
    AAX_IComponentDescriptor* const compDesc = outDescriptor.NewComponentDescriptor();
    if (!compDesc)
        return AAX_ERROR_NULL_OBJECT;

    AAX_Result err = AAX_SUCCESS;
    outDescriptor.AddName("Orvanel");
    outDescriptor.AddName("Orvanel");
    outDescriptor.AddCategory(AAX_ePlugInCategory_Effect);

    // One component descriptor describes both stems in turn; the effect copies each.
    err = compDesc->Clear();
    AAX_ASSERT(err == AAX_SUCCESS);
    DescribeAlgComponent(AAX_eStemFormat_Mono, *compDesc);
    err = outDescriptor.AddComponent(compDesc);
    AAX_ASSERT(err == AAX_SUCCESS);
    err = compDesc->Clear();
    AAX_ASSERT(err == AAX_SUCCESS);
    DescribeAlgComponent(AAX_eStemFormat_Stereo, *compDesc);
    err = outDescriptor.AddComponent(compDesc);
    AAX_ASSERT(err == AAX_SUCCESS);

    // The host calls Create to make each instance's data model; Tavrix_GUI::Create below plays the
    // same role for the GUI.
    err = outDescriptor.AddProcPtr(reinterpret_cast<void*>(&Tavrix_Parameters::Create),
                                   kAAX_ProcPtrID_Create_EffectParameters);
    AAX_ASSERT(err == AAX_SUCCESS);
    err = outDescriptor.AddProcPtr((void*)&Tavrix_GUI::Create, kAAX_ProcPtrID_Create_EffectGUI);
    AAX_ASSERT(err == AAX_SUCCESS);

    // The bound of 2 matches the sizes of cTVX_MeterID and cTVX_MeterNames.
    for (int meter = 0; meter < 2; ++meter)
    {
        AAX_IPropertyMap* const meterProperties = outDescriptor.NewPropertyMap();
        AAX_ASSERT(meterProperties);
        // A meter without its properties is left out rather than described with none.
        if (!meterProperties)
            continue;
        meterProperties->AddProperty(AAX_eProperty_Meter_Type, AAX_eMeterType_CLGain);
        meterProperties->AddProperty(AAX_eProperty_Meter_Orientation,
                                     AAX_eMeterOrientation_Default);
        outDescriptor.AddMeterDescription(cTVX_MeterID[meter], cTVX_MeterNames[meter],
                                          meterProperties);
    }
    return AAX_SUCCESS;
}

// Fills the collection with the single effect under kTavrix_EffectID. The manufacturer, package
// names and version are set even when the descriptor could not be made or described; the result
// then reports that failure.
AAX_Result GetEffectDescriptions(AAX_ICollection* outCollection)
{
    if (outCollection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Starts as the null-object error so that a NewDescriptor returning null is what gets
    // reported.
    AAX_Result result = AAX_ERROR_NULL_OBJECT;
    if (AAX_IEffectDescriptor* const plugInDescriptor = outCollection->NewDescriptor())
    {
        result = GetTavrixPlugInDescription(*plugInDescriptor);
        if (result == AAX_SUCCESS)
            outCollection->AddEffect(kTavrix_EffectID, plugInDescriptor);
    }
    outCollection->SetManufacturerName("Tavrix User");
    outCollection->AddPackageName("TVX AAX Plug-In");
    outCollection->AddPackageName("TVX Plug-In");
    outCollection->SetPackageVersion(1);
    return result;
}
